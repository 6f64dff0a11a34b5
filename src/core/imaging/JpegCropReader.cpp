/*
 * Decodes a rectangle of a JPEG at full scale with libjpeg into the caller's RGB32 image. Two
 * stages share one Decode: the first reads the header, the second the pixel rows, and between them
 * the crop is checked against the image size and both buffers are allocated. A failure in either
 * stage returns false, and Decode's destructor then releases the decompressor and the file.
 */
#include "core/imaging/JpegCropReader.h"

#include <QFile>
#include <QSysInfo>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace fw {
namespace {

// `pub` must stay the first member: libjpeg holds only a pointer to it, which onError casts back
// to the whole struct.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void onError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void onMessage(j_common_ptr, int) {}

// libjpeg reports errors by longjmp: the functions that call it own no
// object with a destructor; everything they fill lives here.
struct Decode {
    jpeg_decompress_struct info{};
    ErrorManager error{};
    std::FILE* file = nullptr;
    bool created = false;
    std::vector<JSAMPLE> row;
    ~Decode()
    {
        if (created)
            jpeg_destroy_decompress(&info);
        if (file)
            std::fclose(file);
    }
};

bool readHeader(Decode& d)
{
    if (setjmp(d.error.jump))
        return false;
    jpeg_create_decompress(&d.info);
    d.created = true;
    jpeg_stdio_src(&d.info, d.file);
    if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK)
        return false;
    // Colour and grey decode to BGRX; CMYK and YCCK are left to Qt.
    return d.info.jpeg_color_space == JCS_YCbCr || d.info.jpeg_color_space == JCS_GRAYSCALE ||
           d.info.jpeg_color_space == JCS_RGB;
}

bool readRows(Decode& d, const QRect& crop, QImage& into)
{
    // Set again here because the jump target from readHeader() died when that function returned.
    if (setjmp(d.error.jump))
        return false;
    d.info.out_color_space = JCS_EXT_BGRX; // 0xFFRRGGBB words on little-endian machines
    d.info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&d.info);
    JDIMENSION left = JDIMENSION(crop.left());
    JDIMENSION width = JDIMENSION(crop.width());
    jpeg_crop_scanline(&d.info, &left, &width); // widened to whole blocks
    if (crop.top() > 0 && jpeg_skip_scanlines(&d.info, JDIMENSION(crop.top())) != JDIMENSION(crop.top()))
        return false;
    // Bytes between the widened left edge and the wanted one: a crop at 100 moved back to 96 skips
    // 4 pixels, 16 bytes.
    const std::size_t skip = (std::size_t(crop.left()) - left) * 4;
    const std::size_t bytes = std::size_t(crop.width()) * 4;
    if (skip + bytes > std::size_t(width) * 4 || std::size_t(width) * 4 > d.row.size())
        return false;
    JSAMPROW row = d.row.data();
    for (int y = 0; y < crop.height(); ++y) {
        if (jpeg_read_scanlines(&d.info, &row, 1) != 1)
            return false;
        std::memcpy(into.scanLine(y), d.row.data() + skip, bytes);
    }
    // Abort rather than finish: jpeg_finish_decompress raises an error while rows remain unread.
    jpeg_abort_decompress(&d.info); // the rows below the crop are not needed
    return true;
}

} // namespace

bool JpegCropReader::read(const QString& path, const QRect& crop, QImage& into)
{
    if (QSysInfo::ByteOrder != QSysInfo::LittleEndian || crop.isEmpty())
        return false;
    Decode d;
    d.file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!d.file)
        return false;
    // jpeg_std_error fills in the defaults, so the two hooks must follow it, and precede
    // readHeader(), whose first libjpeg call can already fail.
    d.info.err = jpeg_std_error(&d.error.pub);
    d.error.pub.error_exit = onError;
    d.error.pub.emit_message = onMessage;
    if (!readHeader(d))
        return false;
    if (!QRect(0, 0, int(d.info.image_width), int(d.info.image_height)).contains(crop))
        return false;
    d.row.resize(std::size_t(d.info.image_width) * 4 + 64);
    if (into.size() != crop.size() || into.format() != QImage::Format_RGB32)
        into = QImage(crop.size(), QImage::Format_RGB32);
    if (into.isNull())
        return false;
    return readRows(d, crop, into);
}

} // namespace fw
