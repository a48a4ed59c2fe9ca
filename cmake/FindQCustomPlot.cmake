# QCustomPlot built against Qt 6: Debian's libqcustomplot-dev (libQCustomPlotQt6), or a build of
# its own in a Qt prefix, as the Windows build installs one (qcustomplot-qt6 or qcustomplot).
# The Qt 5 build Debian ships beside it (libQCustomPlot) is never taken.
# Defines QCustomPlot::QCustomPlot.
find_path(QCustomPlot_INCLUDE_DIR qcustomplot.h)
find_library(QCustomPlot_LIBRARY NAMES QCustomPlotQt6 qcustomplot-qt6 qcustomplot)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(QCustomPlot
    REQUIRED_VARS QCustomPlot_LIBRARY QCustomPlot_INCLUDE_DIR)
mark_as_advanced(QCustomPlot_INCLUDE_DIR QCustomPlot_LIBRARY)

if(QCustomPlot_FOUND AND NOT TARGET QCustomPlot::QCustomPlot)
    find_package(Qt6 REQUIRED COMPONENTS Widgets PrintSupport)
    add_library(QCustomPlot::QCustomPlot UNKNOWN IMPORTED)
    set_target_properties(QCustomPlot::QCustomPlot PROPERTIES
        IMPORTED_LOCATION "${QCustomPlot_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${QCustomPlot_INCLUDE_DIR}"
        INTERFACE_LINK_LIBRARIES "Qt6::Widgets;Qt6::PrintSupport")
    # A DLL's import library: its classes' data (the meta-objects) must be imported.
    if(QCustomPlot_LIBRARY MATCHES "\\.dll\\.a$")
        set_property(TARGET QCustomPlot::QCustomPlot APPEND PROPERTY
            INTERFACE_COMPILE_DEFINITIONS QCUSTOMPLOT_USE_LIBRARY)
    endif()
endif()
