// What the desktop portal's replies say, read from the values as they came over the bus. The
// portal is another program: a value of the wrong type, or one that no desktop can have, reads
// as missing, and nothing read here is used in arithmetic before it is checked.
#pragma once

#include "PipeWireStream.h"

#include <QString>
#include <QVariantMap>
#include <vector>

// The local file a screenshot's results name ("uri"), an absolute path; empty when they name
// none.
QString ScreenshotPath(const QVariantMap& results);

// The session a CreateSession answer made ("session_handle", a string or an object path);
// empty unless it is an object path.
QString SessionHandle(const QVariantMap& results);

// The restore token a Start answer gave, empty when there is none.
QString RestoreToken(const QVariantMap& results);

// The streams of a Start answer ("streams", a(ua{sv})): a node each, at its monitor's place with
// its logical size. A stream whose place or size no monitor can have is left out; one without a
// usable size gets an empty area at its place, which the frames' own size fills.
std::vector<PipeWireStreams::Source> CastStreams(const QVariantMap& results);

// The screen cast's properties, as GetAll gives them.
struct CastOffer {
    unsigned version = 0;
    bool monitors = false;
    bool hiddenCursor = false;
};
CastOffer ReadCastOffer(const QVariantMap& properties);
