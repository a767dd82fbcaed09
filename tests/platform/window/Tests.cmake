# A window whose X window is gone, and a display lost, are met on an X server of the case's own;
# the cases talk Xlib themselves, whose macros must not reach the other sources of a batch.
qls_test_uses_xvfb(${QLS_TEST_TARGET})
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/GoneX11WindowTest.cpp PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/DisplayLossTest.cpp PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
