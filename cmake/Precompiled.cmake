# Precompiled headers: the Qt and standard headers that nearly every file
# includes are compiled once per build and reused (REUSE_FROM) by every
# target, instead of once per source file. Three sets: the data layer's
# (no GUI, so that it still cannot use widgets by accident), the windows',
# and the tests' (with GoogleTest on top). CMake compiles with -Winvalid-pch,
# so with warnings as errors a header that a target cannot use fails the
# build instead of silently costing the time it should save.

set(_dalvoria_pch_core
  <algorithm> <cmath> <functional> <map> <memory> <optional> <stdexcept> <vector>
  <QDate> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap> <QObject> <QRegularExpression>
  <QSqlDatabase> <QSqlError> <QSqlQuery> <QSqlRecord> <QString> <QStringList> <QVariant>)
set(_dalvoria_pch_widgets ${_dalvoria_pch_core}
  <QAction> <QApplication> <QCheckBox> <QCloseEvent> <QComboBox> <QGridLayout> <QGroupBox>
  <QHBoxLayout> <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit> <QPainter> <QPointer>
  <QPushButton> <QTableView> <QVBoxLayout> <QWidget>)
# Not <QTest>: QtTest defines QT_TESTCASE_BUILDDIR differently for every
# test target, which would make the header unusable for all but one.
set(_dalvoria_pch_tests ${_dalvoria_pch_widgets} <QTemporaryDir> <gtest/gtest.h>)

# One small library per set owns the compiled header.
function(_dalvoria_pch_target name)
  set(source ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  file(WRITE ${source} "// Owns the precompiled header ${name}.\n")
  add_library(${name} STATIC ${source})
  target_link_libraries(${name} PRIVATE ${ARGN})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
endfunction()

# Gives every target below dir its set; call after all subdirectories.
function(dalvoria_use_precompiled_headers dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$" OR t MATCHES "^dalvoria_pch_")
      continue()
    endif()
    # A compiled header is used only where the target's definitions match
    # the ones it was made with: the program's libraries take the widgets set
    # (the data layer and the domain rules the set without GUI),
    # test programs the tests set. Helper programs (the process the crash
    # tests kill) and benchmarks, whose definitions differ, compile without.
    get_target_property(libs ${t} LINK_LIBRARIES)
    if(t MATCHES "^dalvoria_(data|domain)$")
      target_precompile_headers(${t} REUSE_FROM dalvoria_pch_core)
    elseif(rel MATCHES "^tests(/|$)")
      if("${libs}" MATCHES "GTest::|dalvoria_testsupport")
        target_precompile_headers(${t} REUSE_FROM dalvoria_pch_tests)
      endif()
    elseif(rel MATCHES "^src(/|$)")
      target_precompile_headers(${t} REUSE_FROM dalvoria_pch_widgets)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    dalvoria_use_precompiled_headers(${sub})
  endforeach()
endfunction()

option(DALVORIA_PCH "Use precompiled headers" ON)
if(DALVORIA_PCH)
  _dalvoria_pch_target(dalvoria_pch_core Qt6::Core Qt6::Sql)
  target_precompile_headers(dalvoria_pch_core PRIVATE ${_dalvoria_pch_core})
  _dalvoria_pch_target(dalvoria_pch_widgets Qt6::Core Qt6::Sql Qt6::Gui Qt6::Widgets)
  target_precompile_headers(dalvoria_pch_widgets PRIVATE ${_dalvoria_pch_widgets})
  if(DALVORIA_TESTS)
    _dalvoria_pch_target(dalvoria_pch_tests Qt6::Core Qt6::Sql Qt6::Gui Qt6::Widgets GTest::gtest)
    target_precompile_headers(dalvoria_pch_tests PRIVATE ${_dalvoria_pch_tests})
  endif()
endif()
