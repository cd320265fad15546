# The desktop portal (over D-Bus): its screenshot and its screen cast, with the PipeWire streams
# the cast hands out.
find_package(Qt6 6.4 REQUIRED COMPONENTS DBus)
pkg_check_modules(PIPEWIRE REQUIRED IMPORTED_TARGET libpipewire-0.3)

target_sources(tessery_platform PRIVATE
    DesktopPortal.cpp
    PipeWireStream.cpp
    PortalRequest.cpp
    PortalScreenCast.cpp
    PortalScreenCast.h
)
target_link_libraries(tessery_platform PUBLIC Qt6::DBus PRIVATE PkgConfig::PIPEWIRE)
