# The game's start-up files, once the core library reads them.
if(EXISTS ${CMAKE_SOURCE_DIR}/core/settings/QProjectSettings.h AND EXISTS ${CMAKE_SOURCE_DIR}/core/paths/QEnvPath.h)
  list(APPEND _qls_fuzz_targets
    project FuzzProjectFile.cpp  core
    sysfile FuzzSystemFile.cpp   core
    menu    FuzzMenuFile.cpp     core)
endif()
