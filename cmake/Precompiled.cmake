# Precompiled headers: nearly every file of the project parses some 100,000 lines of the standard library's
# and Qt's headers before its own first line. With gcc, the targets of one kind share one precompiled header
# made once per build (a holder target of that kind); with another compiler each target makes its own.
# takumo_precompile(target CORE|WIDGETS [TESTS])
#   CORE     the standard and Qt Core headers (the targets that do not see Qt Widgets)
#   WIDGETS  those and Qt Gui's and Qt Widgets'
#   TESTS    GoogleTest's and GoogleMock's too, for test code (built with TAKUMO_TEST_CODE_OPTIONS)
option(TAKUMO_PCH "Precompile the common standard and Qt headers" ON)

set(TAKUMO_PCH_CORE
  <algorithm> <functional> <map> <memory> <optional> <stdexcept> <string> <utility> <vector>
  <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap> <QObject> <QString>
  <QStringList> <QVariant>)
set(TAKUMO_PCH_WIDGETS <QApplication> <QKeyEvent> <QTimer> <QWidget>)
set(TAKUMO_PCH_TESTS <gtest/gtest.h> <gmock/gmock.h>)

function(takumo_pch_headers out kind)
  set(headers ${TAKUMO_PCH_CORE})
  if(kind STREQUAL "WIDGETS")
    list(APPEND headers ${TAKUMO_PCH_WIDGETS})
  endif()
  if("TESTS" IN_LIST ARGN)
    list(APPEND headers ${TAKUMO_PCH_TESTS})
  endif()
  set(${out} ${headers} PARENT_SCOPE)
endfunction()

# The holders: an object library of one empty file each, with the compile options and definitions its kind's
# targets have (a precompiled header is used only under the options it was made with; gcc warns through
# -Winvalid-pch and parses the headers when they differ).
set(TAKUMO_PCH_SHARED OFF)
if(TAKUMO_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(TAKUMO_PCH_SHARED ON)
  set(empty ${CMAKE_BINARY_DIR}/pch_holder.cpp)
  file(WRITE ${empty} "")
  foreach(holder CORE WIDGETS CORE_TESTS WIDGETS_TESTS)
    string(TOLOWER "takumo_pch_${holder}" name)
    add_library(${name} OBJECT ${empty})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${name} PRIVATE Qt6::Core)
    if(holder MATCHES "^WIDGETS")
      target_link_libraries(${name} PRIVATE Qt6::Gui Qt6::Widgets)
      set(kind WIDGETS)
    else()
      set(kind CORE)
    endif()
    if(holder MATCHES "TESTS$")
      target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock)
      target_compile_options(${name} PRIVATE ${TAKUMO_TEST_CODE_OPTIONS})
      takumo_pch_headers(headers ${kind} TESTS)
    else()
      takumo_pch_headers(headers ${kind})
    endif()
    target_precompile_headers(${name} PRIVATE ${headers})
  endforeach()
endif()

function(takumo_precompile target kind)
  if(NOT TAKUMO_PCH)
    return()
  endif()
  if(TAKUMO_PCH_SHARED)
    set(holder takumo_pch_${kind})
    if("TESTS" IN_LIST ARGN)
      string(APPEND holder "_tests")
    endif()
    string(TOLOWER "${holder}" holder)
    target_precompile_headers(${target} REUSE_FROM ${holder})
  else()
    takumo_pch_headers(headers ${kind} ${ARGN})
    target_precompile_headers(${target} PRIVATE ${headers})
  endif()
endfunction()
