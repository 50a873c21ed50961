/*
 * Loads rows of the anime and SS tables on demand and shares each live result through weak
 * pointers, so a row stays cached only while somebody holds it. getAnimeData parses the file that
 * loadAnimeData supplies, and the SS layers reach getSsData through the installed service.
 * preloadCaches adds strong handles that keep the chosen rows alive until releaseCaches drops
 * them.
 */
#include "game/app/GameApp.h"

#include "engine/fs/RResourceUtil.h"
#include "layout/LSsDataService.h"

namespace {

// The SS layers' way to the application's SS table.
class GameSsDataService : public LSsDataService {
public:
    rs_ptr<RMemBlock> ssData(int32_t row) override
    {
        // Looked up at call time, so the service can be asked while no application exists and then
        // gives null.
        GameApp* app = GameApp::instance();
        rs_ptr<RMemBlock> block;
        return app ? app->getSsData(block, row) : nullptr;
    }
};

GameSsDataService g_ssDataService;

rs_ptr<RMemBlock> cachedFile(RWeakPtr<RMemBlock>& cache, const char16_t* path)
{
    // A hit needs a live owner elsewhere: once the last strong handle is gone the lock fails and
    // the file is read again.
    if (rs_ptr<RMemBlock> live = cache.lock())
        return live;
    rs_ptr<RMemBlock> block = RResourceUtil::loadFile(RResourceUtil::kSpecPrefix, path, 0);
    // A failed load is not remembered, so the next request tries the file again.
    if (block)
        cache = block;
    return block;
}

} // namespace

rs_ptr<LAnimeData> GameApp::getAnimeData(rs_ptr<LAnimeData>& out, int32_t row)
{
    // Cleared first, so the early returns on failure hand back null and not the caller's old
    // handle.
    out = nullptr;
    // A row outside the table gives nothing.
    if (row < 0 || row >= kAnimeDataRows)
        return out;
    if ((out = m_caches.animeData[size_t(row)].lock()))
        return out;
    rs_ptr<RMemBlock> file;
    if (!loadAnimeData(file, row))
        return out;
    rs_ptr<LAnimeData> data = new LAnimeData;
    if (!data->load(g_animeDataTable[size_t(row)].path, file))
        return out;
    data->loadTextures();
    // Stored only after the load succeeded, so a row that failed is tried again on the next call.
    m_caches.animeData[size_t(row)] = data;
    out = data;
    return out;
}

rs_ptr<RMemBlock> GameApp::loadAnimeData(rs_ptr<RMemBlock>& out, int32_t row)
{
    out = row >= 0 && row < kAnimeDataRows
              ? cachedFile(m_caches.animeFiles[size_t(row)], g_animeDataTable[size_t(row)].path)
              : nullptr;
    return out;
}

rs_ptr<RMemBlock> GameApp::getSsData(rs_ptr<RMemBlock>& out, int32_t row)
{
    out = row >= 0 && row < kSsDataRows ? cachedFile(m_caches.ssData[size_t(row)], g_ssDataTable[size_t(row)].path)
                                        : nullptr;
    return out;
}

void GameApp::preloadCaches()
{
    LSsDataService::install(&g_ssDataService);
    for (int32_t row = 0; row < kAnimeDataRows; ++row) {
        const AnimeDataTableEntry& entry = g_animeDataTable[size_t(row)];
        if (entry.preload) {
            rs_ptr<LAnimeData> data;
            // A row that fails to load still adds an entry, but a null one that keeps nothing
            // alive.
            m_caches.heldAnimeData.push_back(getAnimeData(data, row));
        } else if (entry.keepFile) {
            rs_ptr<RMemBlock> file;
            m_caches.heldAnimeFiles.push_back(loadAnimeData(file, row));
        }
    }
    for (int32_t row = 0; row < kSsDataRows; ++row) {
        if (g_ssDataTable[size_t(row)].preload) {
            rs_ptr<RMemBlock> block;
            m_caches.heldSsData.push_back(getSsData(block, row));
        }
    }
}

void GameApp::releaseCaches()
{
    m_caches.heldAnimeData.clear();
    m_caches.heldAnimeFiles.clear();
    m_caches.heldSsData.clear();
    // Another service may have been installed since preloadCaches; only this one is taken out.
    if (LSsDataService::get() == &g_ssDataService)
        LSsDataService::install(nullptr);
}
