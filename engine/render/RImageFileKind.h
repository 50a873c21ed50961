#pragma once

// Kinds of image file, recognised from their first bytes. JPEG is
// recognised but has no reader.
enum RImageFileKind : int {
    RIMAGE_FILE_NONE = 0,
    RIMAGE_FILE_RTEX = 2,
    RIMAGE_FILE_BMP = 3,
    RIMAGE_FILE_TGA = 4,
    RIMAGE_FILE_PNG = 5,
    RIMAGE_FILE_JPEG = 6,
};
