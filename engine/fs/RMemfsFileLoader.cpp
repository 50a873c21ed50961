/*
 * Serves entries out of one memfs package whose document is read whole into memory. create runs
 * open, which loads that document and, when the document says its bodies are kept apart, opens the
 * body file too. loadFile, fileSource and readEntryAsync then pair the document with the body
 * file, or with null when the bodies are inline, after ensureBodyOpen has had a chance to open it
 * again. exists needs the document alone.
 */
#include "engine/fs/RMemfsFileLoader.h"

#include "engine/fs/RMemfsArchive.h"

rs_ptr<RMemfsFileLoader> RMemfsFileLoader::create(const std::u16string& packagePath)
{
    rs_ptr<RMemfsFileLoader> loader(new RMemfsFileLoader());
    if (!loader->open(packagePath))
        return nullptr;
    return loader;
}

RMemfsFileLoader::~RMemfsFileLoader()
{
    m_bodyFile.close();
}

bool RMemfsFileLoader::open(const std::u16string& packagePath)
{
    // The old state goes first, so a failed load leaves no document and no open body of the former
    // package behind.
    m_document = nullptr;
    m_bodyFile.close();
    m_hasSeparateBody = false;
    RFileLoadOptions options;
    options.heapIndex = 0;
    options.alignment = 4;
    options.mode = m_mode;
    rs_ptr<RMemBlock> document = RFile::loadWhole(options, packagePath);
    if (!document)
        return false;
    m_document = std::move(document);
    m_packagePath = packagePath;
    m_hasSeparateBody = RMemfsArchive::hasSeparateBody(m_document);
    if (m_hasSeparateBody)
        RMemfsArchive::bodyPath(m_document, m_packagePath, m_bodyFile);
    return true;
}

void RMemfsFileLoader::ensureBodyOpen()
{
    if (m_hasSeparateBody && !m_bodyFile.isOpen())
        RMemfsArchive::bodyPath(m_document, m_packagePath, m_bodyFile);
}

RFileLoadOptions RMemfsFileLoader::source(int32_t heapIndex, int32_t alignment)
{
    ensureBodyOpen();
    RFileLoadOptions options;
    options.heapIndex = heapIndex;
    options.alignment = alignment;
    options.mode = m_mode;
    options.document = m_document;
    // The options borrow the loader's own file by pointer, so a FileSource built from them must
    // not be used after the loader is gone.
    options.bodyFile = m_hasSeparateBody ? &m_bodyFile : nullptr;
    return options;
}

rs_ptr<RMemBlock> RMemfsFileLoader::loadFile(const std::u16string& path, int32_t heapIndex, int32_t alignment)
{
    return RFile::loadWhole(source(heapIndex, alignment), path);
}

bool RMemfsFileLoader::exists(const std::u16string& path)
{
    return RMemfsArchive::exists(m_document, path);
}

RFileLoader::FileSource RMemfsFileLoader::fileSource(const std::u16string& path, int32_t heapIndex)
{
    return FileSource{source(heapIndex, 4), path};
}

rs_ptr<RMemBlock> RMemfsFileLoader::readEntryAsync(const std::u16string& path)
{
    ensureBodyOpen();
    return RMemfsArchive::extract(path, m_document, m_hasSeparateBody ? &m_bodyFile : nullptr,
                                  RMemBlock_heap::create);
}

bool RMemfsFileLoader::closeBody()
{
    // The body file stays open for the loader's lifetime: reopening it for
    // every streamed read would cost an open per sound.
    return true;
}
