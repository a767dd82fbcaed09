# Hostile archives must fail their read, never take the memory they claim.
target_link_libraries(${QLS_TEST_TARGET} PRIVATE qls_test_allocation_ceiling)
