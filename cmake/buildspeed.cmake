# What makes the trees build faster without changing what they build: a
# faster linker when the machine has one, moc kept out of the standard
# library's headers, and the Qt and standard headers that nearly every file
# includes compiled once per tree.

include(CheckLinkerFlag)

# mold, else lld, else the compiler's own default. The test programs are many
# and each links the project's static libraries.
set(VRIN_LINKER "" CACHE STRING "Linker given to -fuse-ld (empty: mold or lld when present)")
if(VRIN_LINKER STREQUAL "")
    foreach(linker mold lld)
        check_linker_flag(CXX "-fuse-ld=${linker}" VRIN_HAVE_LINKER_${linker})
        if(VRIN_HAVE_LINKER_${linker})
            set(VRIN_LINKER ${linker} CACHE STRING
                "Linker given to -fuse-ld (empty: mold or lld when present)" FORCE)
            break()
        endif()
    endforeach()
endif()
if(NOT VRIN_LINKER STREQUAL "" AND NOT VRIN_LINKER STREQUAL "default")
    add_link_options(-fuse-ld=${VRIN_LINKER})
endif()

# AUTOMOC hands moc the compiler's own include directories, and moc then
# reads the whole standard library behind every file, though nothing there
# changes what it writes. Compile lines name none of these directories either
# way.
list(FILTER CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES EXCLUDE REGEX "/c\\+\\+/")

option(VRIN_PRECOMPILE_HEADERS "Precompile the headers every target includes, once per tree" ON)

# The headers each kind of target shares: the standard library's and Qt's
# that most files include, and what the Qt Test headers include. None of
# them reads the QT_*_LIB or QT_TESTCASE_* macros that differ from target to
# target (the Qt Test headers do, so they are left out), so one precompiled
# set serves every target of a kind. gcc loads the whole set into each file,
# clang only what the file uses: clang's set is larger.
set(VRIN_PCH_CORE
    <algorithm> <array> <cmath> <condition_variable> <cstdint> <functional> <future> <limits>
    <map> <memory> <optional> <set> <string> <utility> <vector>
    <QAbstractItemModel> <QByteArray> <QCborMap> <QCoreApplication> <QDateTime> <QDebug> <QDir>
    <QFile> <QFileInfo> <QHash> <QJsonArray> <QJsonDocument> <QJsonObject> <QList> <QLocale>
    <QLoggingCategory> <QMap> <QMetaEnum> <QMetaType> <QObject> <QPointer> <QPointF>
    <QRegularExpression> <QSet> <QSettings> <QSharedPointer> <QString> <QStringList>
    <QTemporaryDir> <QThread> <QTimer> <QUrl> <QUuid> <QVariant> <QtEndian>
    <QColor> <QEvent> <QGuiApplication> <QIcon> <QImage> <QPixmap> <QRegion> <QVector2D>
    <QWindow>)
set(VRIN_PCH_UI
    <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QFileSystemModel> <QHBoxLayout>
    <QHeaderView> <QLabel> <QLineEdit> <QMenu> <QMenuBar> <QMessageBox> <QPainter> <QProgressBar>
    <QPushButton> <QTabWidget> <QTableView> <QTreeView> <QVBoxLayout> <QWidget>)
set(VRIN_PCH_CLANG <QGeoCoordinate> <QSignalSpy>)

# vrin_link_closure(<target> <out-var>): the target and every target it
# links, directly or through the project's libraries (Qt's own by name only).
function(vrin_link_closure target out_var)
    set(seen)
    set(queue ${target})
    while(queue)
        list(POP_FRONT queue item)
        if(item IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${item})
        if(NOT TARGET ${item})
            continue()
        endif()
        get_target_property(imported ${item} IMPORTED)
        if(imported)
            continue()
        endif()
        get_target_property(libs ${item} LINK_LIBRARIES)
        get_target_property(interface ${item} INTERFACE_LINK_LIBRARIES)
        foreach(lib IN LISTS libs interface)
            if(lib MATCHES "^\\$<LINK_ONLY:(.+)>$")
                set(lib ${CMAKE_MATCH_1})
            endif()
            if(lib AND NOT lib MATCHES "^\\$<" AND NOT lib MATCHES "-NOTFOUND$")
                list(APPEND queue ${lib})
            endif()
        endforeach()
    endwhile()
    set(${out_var} ${seen} PARENT_SCOPE)
endfunction()

# The targets defined below <dir>, its subdirectories' included.
function(vrin_targets_below dir out_var)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        vrin_targets_below(${sub} more)
        list(APPEND targets ${more})
    endforeach()
    set(${out_var} ${targets} PARENT_SCOPE)
endfunction()

# vrin_pch_donor(<name> <kind> <compile options...>): the empty library that
# compiles the shared headers of a kind ("core" or "ui"). Its flags are this
# directory's, as every target's are, plus the options given. It has only Qt
# Core's definitions, which every target has and which are the only ones the
# shared headers read.
function(vrin_pch_donor name kind)
    if(TARGET ${name})
        return()
    endif()
    set(source "${CMAKE_BINARY_DIR}/vrin_pch.cpp")
    file(CONFIGURE OUTPUT "${source}" CONTENT "// Compiles the shared headers.\n")
    add_library(${name} STATIC EXCLUDE_FROM_ALL "${source}")
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    target_link_libraries(${name} PRIVATE Qt6::Core)
    foreach(module Gui Positioning Widgets Test)
        if(TARGET Qt6::${module})
            target_include_directories(${name} SYSTEM PRIVATE
                $<TARGET_PROPERTY:Qt6::${module},INTERFACE_INCLUDE_DIRECTORIES>)
        endif()
    endforeach()
    target_compile_options(${name} PRIVATE ${ARGN})
    set(headers ${VRIN_PCH_CORE})
    if(kind STREQUAL "ui")
        list(APPEND headers ${VRIN_PCH_UI})
    endif()
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        list(APPEND headers ${VRIN_PCH_CLANG})
        if(NOT kind STREQUAL "ui")
            list(APPEND headers ${VRIN_PCH_UI})
        endif()
    endif()
    target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

# Whether a target's moc file holds anything: a target whose headers declare
# no Qt object has one that is all but empty, which loading the shared
# headers would only slow down.
function(vrin_has_moc_file target out_var)
    get_target_property(headers ${target} SOURCES)
    list(FILTER headers INCLUDE REGEX "\\.h$")
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(header IN LISTS headers)
        if(NOT IS_ABSOLUTE "${header}")
            set(header "${source_dir}/${header}")
        endif()
        if(EXISTS "${header}")
            file(STRINGS "${header}" objects REGEX "Q_(OBJECT|GADGET|NAMESPACE)" LIMIT_COUNT 1)
            if(objects)
                set(${out_var} TRUE PARENT_SCOPE)
                return()
            endif()
        endif()
    endforeach()
    set(${out_var} FALSE PARENT_SCOPE)
endfunction()

# vrin_precompile_headers(): every C++ target of the tree reuses the shared
# headers of its kind ("ui" when it links the widgets, "core" otherwise),
# compiled once per kind and per set of compile options a target adds to the
# tree's (the fuzzer's coverage, an optimisation level). Called once all
# targets are defined, so that new libraries and tests get it without a word
# in their own CMakeLists.
function(vrin_precompile_headers)
    if(NOT VRIN_PRECOMPILE_HEADERS)
        return()
    endif()
    get_directory_property(tree_options DIRECTORY ${CMAKE_SOURCE_DIR} COMPILE_OPTIONS)
    vrin_targets_below(${CMAKE_SOURCE_DIR} targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
           OR target MATCHES "_resources_[0-9]+$")
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        list(FILTER sources INCLUDE REGEX "\\.cpp$")
        if(NOT sources)
            continue()
        endif()

        vrin_link_closure(${target} closure)
        set(kind core)
        if(closure MATCHES "(^|;)Qt6::(Widgets|Charts|WebEngineWidgets|OpenGLWidgets)(;|$)")
            set(kind ui)
        endif()
        get_target_property(options ${target} COMPILE_OPTIONS)
        if(NOT options)
            set(options)
        endif()
        list(REMOVE_ITEM options ${tree_options})
        set(donor vrin_pch_${kind})
        if(options)
            string(MAKE_C_IDENTIFIER "${options}" suffix)
            string(REGEX REPLACE "_+" "_" suffix "${suffix}")
            string(APPEND donor ${suffix})
        endif()
        vrin_pch_donor(${donor} ${kind} ${options})
        target_precompile_headers(${target} REUSE_FROM ${donor})

        vrin_has_moc_file(${target} has_moc)
        if(NOT has_moc)
            get_target_property(binary_dir ${target} BINARY_DIR)
            set_source_files_properties("${binary_dir}/${target}_autogen/mocs_compilation.cpp"
                TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        endif()
    endforeach()
endfunction()
