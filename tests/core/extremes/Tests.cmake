# The value sweep's sources hold file-local helpers of the same names (and are edited together):
# they are compiled on their own, out of the unity batches.
file(GLOB _extremes_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
set_property(SOURCE ${_extremes_sources} PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
