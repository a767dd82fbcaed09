# Included by CMakeLists.txt beside it, or by LateHook.cmake.
# Fuzz harnesses of the readers of outside data. Each harness is one LLVMFuzzerTestOneInput.
# Normal builds link it with a replay driver into fuzz_replay_<target>, a CTest test that runs
# every file of corpus/<target>/ and crashes/<target>/ under the sanitizers. With
# QLS_FUZZ_AFL (fuzz.sh, compiler afl-g++-fast) it links AFL++'s driver into fuzz_<target>.
set_property(GLOBAL PROPERTY QLS_FUZZ_ADDED TRUE)
option(QLS_FUZZ_AFL "Link the fuzz harnesses with AFL++'s libFuzzer-style driver" OFF)

set(QLS_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})

add_library(qls_fuzz_support STATIC ${QLS_FUZZ_DIR}/harness/FuzzSupport.cpp)
target_link_libraries(qls_fuzz_support PUBLIC foundation)
target_include_directories(qls_fuzz_support PUBLIC ${QLS_FUZZ_DIR})
qls_engine_charset(qls_fuzz_support)

# target, harness source, library
set(_qls_fuzz_targets
  lzss      FuzzLzss.cpp         foundation
  lzssdiff  FuzzLzssDifferential.cpp foundation
  pack      FuzzPackArchive.cpp  foundation
  datafile  FuzzDataFile.cpp     foundation
  serialize FuzzSerialize.cpp    foundation
  script    FuzzScriptFile.cpp   script
  compile   FuzzCompileLine.cpp  script
  dataarray FuzzDataArray.cpp    script
  runner    FuzzScriptRunner.cpp script
  passed    FuzzReadLineFlags.cpp script
  cursor    FuzzCursorFile.cpp   platform
)
file(GLOB _qls_fuzz_optional CONFIGURE_DEPENDS ${QLS_FUZZ_DIR}/harness/*.cmake)
foreach(_f IN LISTS _qls_fuzz_optional)
  include(${_f})  # appends to _qls_fuzz_targets when its reader is in the tree
endforeach()

# The replay driver, built once for every harness.
add_library(qls_fuzz_replay_main OBJECT ${QLS_FUZZ_DIR}/replay/ReplayMain.cpp)

set(QLS_FUZZ_TARGET_NAMES "")
list(LENGTH _qls_fuzz_targets _n)
math(EXPR _last "${_n} - 1")
foreach(_i RANGE 0 ${_last} 3)
  math(EXPR _j "${_i} + 1")
  math(EXPR _k "${_i} + 2")
  list(GET _qls_fuzz_targets ${_i} _name)
  list(GET _qls_fuzz_targets ${_j} _source)
  list(GET _qls_fuzz_targets ${_k} _library)
  list(APPEND QLS_FUZZ_TARGET_NAMES ${_name})
  if(QLS_FUZZ_AFL)
    add_executable(fuzz_${_name} ${QLS_FUZZ_DIR}/harness/${_source})
    target_link_libraries(fuzz_${_name} PRIVATE qls_fuzz_support ${_library})
    target_link_options(fuzz_${_name} PRIVATE -fsanitize=fuzzer)
    qls_engine_charset(fuzz_${_name})
  endif()
  add_executable(fuzz_replay_${_name} ${QLS_FUZZ_DIR}/harness/${_source})
  target_link_libraries(fuzz_replay_${_name} PRIVATE qls_fuzz_replay_main qls_fuzz_support ${_library})
  qls_engine_charset(fuzz_replay_${_name})
  add_test(NAME fuzz_replay_${_name}
           COMMAND fuzz_replay_${_name} +${QLS_FUZZ_DIR}/corpus/${_name} ${QLS_FUZZ_DIR}/crashes/${_name})
  set_tests_properties(fuzz_replay_${_name} PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0" TIMEOUT 120)
endforeach()

# Writes the seed corpora: fuzz_make_seeds <tests/fuzz/corpus>.
add_executable(fuzz_make_seeds ${QLS_FUZZ_DIR}/seeds/MakeSeeds.cpp)
target_link_libraries(fuzz_make_seeds PRIVATE foundation)
qls_engine_charset(fuzz_make_seeds)
