// soundseeds <folder>: writes a few valid sound files into the folder, the
// seeds of the sound-data fuzz target. Files whose name starts with "ogg"
// are Ogg Vorbis.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/MsAdpcmEncoder.h"
#include "tests/support/VorbisEncoder.h"
#include "tools/sound/WaveWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;
using qx::tools::WaveWriter;

bool writeFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}

// Builds all seeds in memory first and writes them afterwards. Returns 2 for wrong arguments and 1
// for a file that cannot be written.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundseeds <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const auto mono = qx::tools::sineWave(300, 1, 440.0, 22050, 0.5);
    // 300 frames here as well, but 600 samples, since both channels are stored.
    const auto stereo = qx::tools::sineWave(300, 2, 440.0, 22050, 0.5);
    const auto adpcm = qx::test::encodeMsAdpcm(stereo, 2, 64);
    // Blocks whose predictor names no coefficient pair: the load refuses them.
    const auto monoAdpcm = qx::test::encodeMsAdpcm(mono, 1, 64);
    // The damage goes into copies, because the intact stereo data is still needed for adpcm.wav.
    Bytes badMono = monoAdpcm.data;
    // The first byte of the second block is its predictor index. The format chunk lists seven
    // pairs, 0 to 6, so 7 is the first value out of range.
    badMono[monoAdpcm.blockAlign] = 7;
    Bytes badStereo = adpcm.data;
    // A stereo block starts with one predictor byte per channel; this is the second channel's, in
    // the third block.
    badStereo[2u * adpcm.blockAlign + 1] = 200;
    Bytes pcm8(300);
    for (size_t i = 0; i < pcm8.size(); ++i)
        pcm8[i] = static_cast<uint8_t>(128 + mono[i] / 256);
    // A 48-byte header and four 16-byte blocks, all zero except for the bytes set below.
    Bytes vag(48 + 4 * 16, 0);
    vag[0] = 'V', vag[1] = 'A', vag[2] = 'G', vag[3] = 'p';
    // Low byte of the big-endian data size: 4 * 16 = 64.
    vag[15] = 64;
    // The low half of the big-endian sample rate: 0x5622 is 22050.
    vag[18] = 0x56, vag[19] = 0x22;
    // The second byte of the second block; the header and one block lie before it.
    vag[48 + 16 + 1] = 6;

    // The loop chunks come after the data in pcm16.wav and before it in the 8-bit and ADPCM files,
    // so a reader meets both orders. The 8-bit and ADPCM loops also use different chunk types.
    const std::vector<std::pair<std::string, Bytes>> seeds = {
        {"pcm16.wav", WaveWriter()
                          .chunk("fmt ", WaveWriter::fmtPcm(1, 22050, 16))
                          .chunk("data", WaveWriter::pcm16Bytes(mono))
                          .chunk("smpl", WaveWriter::smpl(10, 200, 0))
                          .bytes()},
        {"pcm8.wav", WaveWriter()
                         .chunk("fmt ", WaveWriter::fmtPcm(1, 11025, 8))
                         .chunk("wsmp", WaveWriter::wsmp(1, 5, 100))
                         .chunk("data", pcm8)
                         .bytes()},
        {"adpcm.wav", WaveWriter()
                          .chunk("fmt ", WaveWriter::fmtMsAdpcm(2, 22050, adpcm.blockAlign, adpcm.samplesPerBlock))
                          .chunk("fact", WaveWriter::fact(300))
                          .chunk("smpl", WaveWriter::smpl(64, 256, 0))
                          .chunk("data", adpcm.data)
                          .bytes()},
        {"adpcm_predictor7_mono.wav", WaveWriter()
                                          .chunk("fmt ", WaveWriter::fmtMsAdpcm(1, 22050, monoAdpcm.blockAlign,
                                                                                monoAdpcm.samplesPerBlock))
                                          .chunk("data", badMono)
                                          .bytes()},
        {"adpcm_predictor200_stereo.wav", WaveWriter()
                                              .chunk("fmt ", WaveWriter::fmtMsAdpcm(2, 22050, adpcm.blockAlign,
                                                                                    adpcm.samplesPerBlock))
                                              .chunk("data", badStereo)
                                              .bytes()},
        {"vag.vag", vag},
        {"ogg.ogg", qx::test::encodeOggVorbis(mono, 1, 22050, 0.0f)},
    };
    for (const auto& [name, bytes] : seeds) {
        // The first failure ends the run; files written before it stay in the folder.
        if (!writeFile(folder / name, bytes)) {
            std::fprintf(stderr, "soundseeds: cannot write %s\n", name.c_str());
            return 1;
        }
    }
    return 0;
}
