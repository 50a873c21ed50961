/*
 * Turns a WebM file held in memory into lists of tracks and blocks, using libwebm's callback
 * parser. parseWebm feeds the file to a collector, which copies what it needs of each track and
 * notes frames as offsets and sizes instead of copying their bytes. The callbacks come in file
 * order and the collector depends on that: a frame is added to the block pushed last, and the end
 * of a block group corrects that same block.
 */
#include "engine/movie/WebmDocument.h"

#include "engine/movie/BufferReaderForVpxDecoder.h"

#include <webm/callback.h>
#include <webm/webm_parser.h>

namespace movieWin32_libvpx {

namespace {

// Collects tracks, the duration and every block's frames; frame bytes are
// skipped, as the index points into the block.
class DocumentCollector : public webm::Callback {
public:
    DocumentCollector(WebmDocument& document, uint64_t fileSize) : m_document(document), m_fileSize(fileSize) {}

    bool sawHeader() const { return m_header; }
    bool sawSegment() const { return m_segment; }

    // An element that claims more bytes than the file holds fails here, before
    // the parser sizes a buffer for it; the segment and its clusters may be
    // cut short, as their content is read element by element.
    webm::Status OnElementBegin(const webm::ElementMetadata& metadata, webm::Action* action) override
    {
        *action = webm::Action::kRead;
        // An unknown size or position gives no end that could be compared with the file.
        if (metadata.id == webm::Id::kSegment || metadata.id == webm::Id::kCluster
            || metadata.size == webm::kUnknownElementSize || metadata.position == webm::kUnknownElementPosition)
            return ok();
        const uint64_t start = metadata.position + metadata.header_size;
        // Comparing with the bytes left avoids a sum that could wrap around. In a file of 1000
        // bytes, an element whose content starts at 900 may claim 100 bytes but not 101.
        if (start > m_fileSize || metadata.size > m_fileSize - start)
            return webm::Status(webm::Status::kInvalidElementSize);
        return ok();
    }

    webm::Status OnEbml(const webm::ElementMetadata&, const webm::Ebml&) override
    {
        m_header = true;
        return ok();
    }

    webm::Status OnSegmentBegin(const webm::ElementMetadata&, webm::Action* action) override
    {
        // A segment counts only after an EBML header. Without one the parse stops here, and
        // parseWebm reports BadHeader because sawSegment stays false.
        m_segment = m_header;
        *action = webm::Action::kRead;
        return m_segment ? ok() : webm::Status(webm::Status::kInvalidElementId);
    }

    webm::Status OnInfo(const webm::ElementMetadata&, const webm::Info& info) override
    {
        // The duration is in ticks and the scale is nanoseconds per tick: 2500 ticks at a scale of
        // 1000000 make 2.5 seconds.
        if (info.duration.is_present())
            m_document.durationNs = info.duration.value() * static_cast<double>(info.timecode_scale.value());
        return ok();
    }

    webm::Status OnTrackEntry(const webm::ElementMetadata&, const webm::TrackEntry& entry) override
    {
        WebmTrack track;
        track.number = entry.track_number.value();
        track.video = entry.track_type.value() == webm::TrackType::kVideo;
        track.audio = entry.track_type.value() == webm::TrackType::kAudio;
        track.codecId = entry.codec_id.value();
        track.codecPrivate = entry.codec_private.value();
        if (entry.video.is_present()) {
            const webm::Video& video = entry.video.value();
            // A rate of 0 means that the track states none.
            track.frameRate = video.frame_rate.is_present() ? video.frame_rate.value() : 0.0;
            track.width = video.pixel_width.value();
            track.height = video.pixel_height.value();
        }
        m_document.tracks.push_back(std::move(track));
        return ok();
    }

    webm::Status OnSimpleBlockBegin(const webm::ElementMetadata&, const webm::SimpleBlock& block,
                                    webm::Action* action) override
    {
        // The frame list starts empty; OnFrame fills it while the block's content is read.
        m_document.blocks.push_back({block.track_number, block.is_key_frame, {}});
        *action = webm::Action::kRead;
        return ok();
    }

    webm::Status OnBlockBegin(const webm::ElementMetadata&, const webm::Block& block, webm::Action* action) override
    {
        // Whether this is a key block is not known yet, as the references belong to the enclosing
        // group and are judged at its end.
        m_document.blocks.push_back({block.track_number, false, {}});
        *action = webm::Action::kRead;
        return ok();
    }

    // A grouped block is a key block when it references no other.
    webm::Status OnBlockGroupEnd(const webm::ElementMetadata&, const webm::BlockGroup& group) override
    {
        // Without the presence test, a group that has no Block would change the key flag of an
        // earlier, unrelated block.
        if (group.block.is_present() && !m_document.blocks.empty())
            m_document.blocks.back().key = group.references.empty();
        return ok();
    }

    webm::Status OnFrame(const webm::FrameMetadata& frame, webm::Reader* reader, std::uint64_t* remaining) override
    {
        // A frame needs a block to belong to and must lie wholly inside the file, so a stored
        // range can be used on the file's memory without another bounds check.
        if (m_document.blocks.empty() || frame.position > m_fileSize || frame.size > m_fileSize - frame.position)
            return webm::Status(webm::Status::kInvalidElementSize);
        // The parser can call again for a frame that was only partly consumed. The remaining count
        // equals the full size only while nothing has been skipped, so a resumed frame is not
        // listed twice.
        if (*remaining == frame.size)
            m_document.blocks.back().frames.push_back(
                {static_cast<uint32_t>(frame.position), static_cast<uint32_t>(frame.size)});
        while (*remaining > 0) {
            std::uint64_t skipped = 0;
            // The reader may skip fewer bytes than asked and report a partial success, so the loop
            // asks for the rest. Another status goes back to the parser with remaining already
            // updated.
            const webm::Status status = reader->Skip(*remaining, &skipped);
            *remaining -= skipped;
            if (status.code != webm::Status::kOkCompleted && status.code != webm::Status::kOkPartial)
                return status;
        }
        return ok();
    }

private:
    static webm::Status ok() { return webm::Status(webm::Status::kOkCompleted); }

    WebmDocument& m_document;
    uint64_t m_fileSize;
    bool m_header = false;
    bool m_segment = false;
};

}

std::vector<const WebmBlock*> WebmDocument::blocksOf(uint64_t trackNumber) const
{
    // The pointers lead into the document's own block list, so they hold only while the document
    // lives and its blocks are not added to or removed.
    std::vector<const WebmBlock*> found;
    for (const WebmBlock& block : blocks)
        if (block.trackNumber == trackNumber)
            found.push_back(&block);
    return found;
}

WebmDocument::Result parseWebm(const rs_ptr<RMemBlock>& file, WebmDocument& document)
{
    if (!file)
        return WebmDocument::Result::BadHeader;
    BufferReaderForVpxDecoder reader(file);
    DocumentCollector collector(document, static_cast<uint64_t>(file->size()));
    webm::WebmParser parser;
    const webm::Status status = parser.Feed(&collector, &reader);
    // Tested before the status, so a failure ahead of the segment is reported as BadHeader and a
    // later one as LoadFailed.
    if (!collector.sawSegment())
        return WebmDocument::Result::BadHeader;
    // On LoadFailed the document keeps the tracks and blocks collected up to the error.
    return status.completed_ok() ? WebmDocument::Result::Parsed : WebmDocument::Result::LoadFailed;
}

}
