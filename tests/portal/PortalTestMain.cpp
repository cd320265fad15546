#include "PortalTestMain.h"

#include "PortalDesktop.h"

#include <QGuiApplication>
#include <cstdio>
#include <gtest/gtest.h>

PortalDesktop* desktop = nullptr;

int main(int argc, char** argv) {
    // The desktop portal maps its pictures onto the screen that Qt reports (offscreen here).
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    PortalDesktop ownDesktop;
    const QString problem = ownDesktop.Start();
    if (!problem.isEmpty()) {
        // Without its desktop the test cannot show anything: that is a failure, not a skip.
        std::fprintf(stderr, "cannot start the test desktop: %s\n", qPrintable(problem));
        return 1;
    }
    desktop = &ownDesktop;
    return RUN_ALL_TESTS();
}
