# The desktop portal's screen cast (over D-Bus) and the PipeWire streams it hands out.
find_package(Qt6 6.4 REQUIRED COMPONENTS DBus)
pkg_check_modules(PIPEWIRE REQUIRED IMPORTED_TARGET libpipewire-0.3)

target_sources(tessery_platform PRIVATE
    PipeWireStream.cpp
    PortalScreenCast.cpp
    PortalScreenCast.h
)
target_link_libraries(tessery_platform PUBLIC Qt6::DBus PRIVATE PkgConfig::PIPEWIRE)
