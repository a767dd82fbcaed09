# The settings-file harness, once the core library has its reader.
if(EXISTS ${CMAKE_SOURCE_DIR}/core/settings/QIniFileOps.h)
  list(APPEND _qls_fuzz_targets ini FuzzIniFile.cpp core)
endif()
