# The global allocation operators use the engine's small-block pool only when the option is on
# (the normal build); the sanitized build keeps the C heap so use-after-free stays visible.
if(QLS_SMALL_BLOCK_POOL AND QLS_TARGET_HAS_SOURCES)
  target_compile_definitions(${QLS_TARGET} PRIVATE QLS_SMALL_BLOCK_POOL)
endif()
