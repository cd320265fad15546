// The one test desktop of the portal tests, started by their main before any test runs.
#pragma once

class PortalDesktop;

extern PortalDesktop* desktop;
