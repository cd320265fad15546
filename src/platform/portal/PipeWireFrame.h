// What a screen cast's producer says of its frames: the format it agreed to and, with each
// buffer, where the picture lies in it. The producer is another program, so both are checked
// against the memory there is before a pixel is read.
#pragma once

#include <QtGlobal>
#include <cstdint>
#include <optional>

struct spa_pod;
struct spa_buffer;

// A raw video format the cast can show: four bytes a pixel, a size a monitor can have.
struct VideoFormat {
    int width = 0, height = 0;
    // Red first (RGBx, RGBA) rather than blue first (BGRx, BGRA, as Format_RGB32 in memory).
    bool redFirst = false;
};
// The format in a Format parameter, or nothing when it is not one the cast can show.
std::optional<VideoFormat> ReadVideoFormat(const spa_pod* param);

// A frame held for reading: its first pixel, size and row length in bytes.
struct HeldFrame {
    const uchar* pixels = nullptr;
    int width = 0, height = 0, stride = 0;
};
// Where the picture of a `width` × `height` frame lies in `buffer` (its first plane in plain
// memory, cut to the crop its metadata gives): false for a damaged, empty or corrupted buffer, or
// one whose sizes would reach beyond its memory.
bool LocateFrame(int width, int height, const spa_buffer& buffer, HeldFrame& frame);
