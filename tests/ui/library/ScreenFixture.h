#pragma once

#include "core/model/ImageStorage.h"
#include "core/model/ModelContext.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace fw::test {

// The names of the store's assets, in store order.
inline QStringList assetNames(ModelContext& context)
{
    QStringList names;
    for (const auto& asset : context.fetch<Asset>())
        names << asset->name();
    return names;
}

// An empty in-memory store and a Documents folder of its own, with small
// real image files to import.
class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_documents.isValid());
        ASSERT_TRUE(m_pictures.isValid());
        ImageStorage::setDocumentsFolderOverride(m_documents.path());
        m_context = ModelContext::inMemory();
    }
    void TearDown() override
    {
        m_context.reset();
        ImageStorage::setDocumentsFolderOverride({});
    }

    ModelContext& context() { return *m_context; }

    // A real image file in the pictures folder.
    QString makeImage(const QString& name, QSize size = {8, 6}, QColor colour = Qt::red)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = QDir(m_pictures.path()).filePath(name);
        EXPECT_TRUE(image.save(path)) << path.toStdString();
        return path;
    }
    QString missingFile(const QString& name) const { return QDir(m_pictures.path()).filePath(name); }

    // An asset in the store whose file is a real image.
    std::shared_ptr<Asset> addAsset(const QString& name)
    {
        importAsset(makeImage(name), context());
        return context().fetch<Asset>().back();
    }

    QTemporaryDir m_documents;
    QTemporaryDir m_pictures;
    std::unique_ptr<ModelContext> m_context;
};

} // namespace fw::test
