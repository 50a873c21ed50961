/*
 * Makes short VP8 or VP9 clips from computed pictures, so tests need no media files. testPicture
 * draws each frame as tightly packed I420, and encodeVpxFrames copies it into a libvpx image,
 * encodes it and gathers the compressed packets in order. The pictures depend only on size and
 * frame number, so a test can draw the same one again to compare with decoded output. When libvpx
 * refuses the configuration, the result is an empty vector.
 */
#include "tests/support/VpxEncoder.h"

#include <vpx/vp8cx.h>
#include <vpx/vpx_encoder.h>

#include <algorithm>

namespace qx::test {

std::vector<uint8_t> testPicture(int width, int height, int n)
{
    // Chroma is rounded up so odd sizes keep their last column and row: a 5x5 picture has 3x3
    // chroma planes.
    const int chromaWidth = (width + 1) / 2;
    const int chromaHeight = (height + 1) / 2;
    std::vector<uint8_t> picture(static_cast<size_t>(width * height + 2 * chromaWidth * chromaHeight));
    uint8_t* y = picture.data();
    uint8_t* u = y + width * height;
    uint8_t* v = u + chromaWidth * chromaHeight;
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            y[j * width + i] = static_cast<uint8_t>(16 + (i * 3 + j * 2 + n * 8) % 220);
    for (int j = 0; j < chromaHeight; ++j)
        for (int i = 0; i < chromaWidth; ++i) {
            u[j * chromaWidth + i] = static_cast<uint8_t>(64 + (i * 5 + n * 4) % 128);
            v[j * chromaWidth + i] = static_cast<uint8_t>(64 + (j * 5 + n * 2) % 128);
        }
    return picture;
}

std::vector<VpxFrame> encodeVpxFrames(VpxCodec codec, int width, int height, int frameCount, int fps,
                                      int keyInterval)
{
    vpx_codec_iface_t* iface = codec == VpxCodec::Vp8 ? vpx_codec_vp8_cx() : vpx_codec_vp9_cx();
    vpx_codec_enc_cfg_t config;
    std::vector<VpxFrame> frames;
    if (vpx_codec_enc_config_default(iface, &config, 0) != VPX_CODEC_OK)
        return frames;
    config.g_w = static_cast<unsigned>(width);
    config.g_h = static_cast<unsigned>(height);
    // One tick is one frame, so the frame number serves directly as the timestamp below.
    config.g_timebase = {1, fps};
    config.g_threads = 1;
    // With no lookahead the encoder does not hold frames back to study later ones.
    config.g_lag_in_frames = 0;
    config.rc_target_bitrate = 400;
    config.kf_mode = VPX_KF_AUTO;
    config.kf_min_dist = 0;
    config.kf_max_dist = static_cast<unsigned>(keyInterval);
    vpx_codec_ctx_t encoder;
    if (vpx_codec_enc_init(&encoder, iface, &config, 0) != VPX_CODEC_OK)
        return frames;
    vpx_codec_control(&encoder, VP8E_SET_CPUUSED, 8);
    vpx_image_t image;
    vpx_img_alloc(&image, VPX_IMG_FMT_I420, static_cast<unsigned>(width), static_cast<unsigned>(height), 1);
    auto collect = [&] {
        vpx_codec_iter_t iterator = nullptr;
        while (const vpx_codec_cx_pkt_t* packet = vpx_codec_get_cx_data(&encoder, &iterator)) {
            if (packet->kind != VPX_CODEC_CX_FRAME_PKT)
                continue;
            // The packet's buffer belongs to the encoder and is valid only until its next call, so
            // the bytes are copied out.
            const auto* data = static_cast<const uint8_t*>(packet->data.frame.buf);
            frames.push_back({std::vector<uint8_t>(data, data + packet->data.frame.sz),
                              (packet->data.frame.flags & VPX_FRAME_IS_KEY) != 0});
        }
    };
    const int chromaWidth = (width + 1) / 2;
    const int chromaHeight = (height + 1) / 2;
    for (int n = 0; n < frameCount; ++n) {
        const std::vector<uint8_t> picture = testPicture(width, height, n);
        const uint8_t* planes[3] = {picture.data(), picture.data() + width * height,
                                    picture.data() + width * height + chromaWidth * chromaHeight};
        const int widths[3] = {width, chromaWidth, chromaWidth};
        const int heights[3] = {height, chromaHeight, chromaHeight};
        // Copied row by row, because the image's stride may be wider than the picture while the
        // source planes have no gaps.
        for (int p = 0; p < 3; ++p)
            for (int row = 0; row < heights[p]; ++row)
                std::copy(planes[p] + row * widths[p], planes[p] + (row + 1) * widths[p],
                          image.planes[p] + row * image.stride[p]);
        vpx_codec_encode(&encoder, &image, n, 1, 0, VPX_DL_REALTIME);
        collect();
    }
    // A null image flushes the encoder, and the last collect takes whatever it still held.
    vpx_codec_encode(&encoder, nullptr, frameCount, 1, 0, VPX_DL_REALTIME);
    collect();
    vpx_img_free(&image);
    vpx_codec_destroy(&encoder);
    return frames;
}

}
