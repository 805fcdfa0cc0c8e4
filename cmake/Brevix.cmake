# Source collection and test registration shared by the whole tree.
# Every subsystem folder is picked up by convention, so adding a file needs no edit here:
#   <dir>/*.cpp            engine code, Qt Core and Qt Sql only
#   <dir>/frm*.cpp         windows
#   <dir>/ui/*.cpp         other widget code (controls, models shown in views, handlers)
#   <dir>/tests/tst_*.cpp  engine tests, one executable each
#   <dir>/tests/ui/tst_*.cpp  window tests, run on the offscreen platform
#   <dir>/tests/support/*  helper programs and fixtures of the tests

function(brevix_collect_sources engine_var ui_var)
  set(engine)
  set(ui)
  foreach(dir ${ARGN})
    set(base ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
    if(NOT EXISTS ${base})
      continue()
    endif()
    file(GLOB top CONFIGURE_DEPENDS ${base}/*.cpp ${base}/*.h)
    foreach(f ${top})
      get_filename_component(name ${f} NAME)
      if(name MATCHES "^frm")
        list(APPEND ui ${f})
      else()
        list(APPEND engine ${f})
      endif()
    endforeach()
    file(GLOB_RECURSE uifiles CONFIGURE_DEPENDS ${base}/ui/*.cpp ${base}/ui/*.h)
    list(APPEND ui ${uifiles})
  endforeach()
  set(${engine_var} ${engine} PARENT_SCOPE)
  set(${ui_var} ${ui} PARENT_SCOPE)
endfunction()

function(brevix_add_tests)
  foreach(dir ${ARGN})
    set(base ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/tests)
    if(NOT EXISTS ${base})
      continue()
    endif()
    file(GLOB support CONFIGURE_DEPENDS ${base}/support/*.cpp)
    foreach(f ${support})
      get_filename_component(name ${f} NAME_WE)
      add_executable(${name} ${f})
      target_link_libraries(${name} PRIVATE brevix_engine)
    endforeach()
    file(GLOB engine_tests CONFIGURE_DEPENDS ${base}/tst_*.cpp)
    foreach(f ${engine_tests})
      get_filename_component(name ${f} NAME_WE)
      add_executable(${name} ${f} ${CMAKE_SOURCE_DIR}/platform/tests/Fixture.h)
      target_link_libraries(${name} PRIVATE brevix_engine Qt6::Test)
      target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/platform/tests)
      add_test(NAME ${name} COMMAND ${name})
      brevix_test_environment(${name})
    endforeach()
    file(GLOB ui_tests CONFIGURE_DEPENDS ${base}/ui/tst_*.cpp)
    foreach(f ${ui_tests})
      get_filename_component(name ${f} NAME_WE)
      add_executable(${name} ${f})
      target_link_libraries(${name} PRIVATE ${BREVIX_UI_LINK} brevix_engine Qt6::Test)
      target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/platform/tests)
      add_test(NAME ${name} COMMAND ${name})
      brevix_test_environment(${name})
      set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endforeach()
  endforeach()
endfunction()

# How long a test program may run; the sanitizer build, some times slower, sets a longer limit.
set(BREVIX_SECONDI_PROVA 300 CACHE STRING "Seconds a test program may run before CTest stops it")
# Qt Test stops a single test function after 300 s of its own: given the program's limit, so that
# a slower build's longer limit is not cut short inside one function.
math(EXPR BREVIX_LIMITE_FUNZIONE_MS "${BREVIX_SECONDI_PROVA} * 1000")

function(brevix_test_environment name)
  add_dependencies(${name} ModelloDatabase)
  set_property(TEST ${name} PROPERTY ENVIRONMENT
    "BREVIX_MODELLO=${CMAKE_BINARY_DIR}/MDB_Vuoto/Brevix.mdb"
    "BREVIX_BIN=${CMAKE_BINARY_DIR}"
    "QT_QPA_PLATFORM=offscreen"
    "QTEST_FUNCTION_TIMEOUT=${BREVIX_LIMITE_FUNZIONE_MS}")
  set_property(TEST ${name} PROPERTY TIMEOUT ${BREVIX_SECONDI_PROVA})
endfunction()
