set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)

# Installed, the libraries lie in a folder of their own, and are found from wherever the program lies.
set(VELMORA_LIBDIR ${CMAKE_INSTALL_LIBDIR}/velmora)
file(RELATIVE_PATH libraries_from_program /${CMAKE_INSTALL_BINDIR} /${VELMORA_LIBDIR})
set(CMAKE_INSTALL_RPATH $ORIGIN $ORIGIN/${libraries_from_program})

# Tables name only the fields that differ from the defaults, hence the one exception.
add_compile_options(-Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers -fno-semantic-interposition)
include_directories(${PROJECT_SOURCE_DIR})

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_DEPEND=1 CCACHE_INODECACHE=1 CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE})
endif()
find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()

# What every part of the program is compiled against. The headers are precompiled once, for all targets.
add_library(platform INTERFACE)
target_link_libraries(platform INTERFACE Qt6::Widgets PkgConfig::GMP)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/precompiled.cpp CONTENT "")
add_library(precompiled OBJECT ${PROJECT_BINARY_DIR}/precompiled.cpp)
target_link_libraries(precompiled PRIVATE platform)
set(VELMORA_PRECOMPILED
    <QAbstractTableModel> <QAction> <QApplication> <QBoxLayout> <QComboBox> <QDateTime> <QGroupBox> <QKeyEvent>
    <QLabel> <QLineEdit> <QListWidget> <QPointer> <QPushButton> <QTimer>
    <algorithm> <functional> <gmpxx.h> <map> <memory> <optional> <variant> <vector>)
target_precompile_headers(precompiled PRIVATE ${VELMORA_PRECOMPILED})

function(velmora_precompile target)
    target_precompile_headers(${target} REUSE_FROM precompiled)
endfunction()

# One of the six shared libraries. They link the runtime and never one another: the program that loads them all
# resolves the names between them.
function(velmora_library name)
    add_library(${name} SHARED ${ARGN})
    target_link_libraries(${name} PUBLIC tovrel)
    velmora_precompile(${name})
    set_property(GLOBAL APPEND PROPERTY VELMORA_LIBRARIES ${name})
endfunction()

# A program with all of Velmora in it. Windows and menus register themselves by name, so nothing may be dropped
# for seeming unused.
function(velmora_program name)
    get_property(libraries GLOBAL PROPERTY VELMORA_LIBRARIES)
    add_executable(${name} ${ARGN})
    target_link_options(${name} PRIVATE LINKER:--no-as-needed)
    target_link_libraries(${name} PRIVATE $<LINK_LIBRARY:WHOLE_ARCHIVE,host> ${libraries})
endfunction()
