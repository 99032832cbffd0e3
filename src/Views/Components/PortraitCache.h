#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QThreadPool>

namespace quillory {

// Stored pictures decoded at the size they are shown, shared by every view that shows portraits.
// Decoding runs off the GUI thread; the cache holds at most `maxBytes` of pixels, dropping the least
// recently shown. A name found missing is looked up again once the image store reports new pictures.
// GUI thread only.
class PortraitCache : public QObject {
    Q_OBJECT
  public:
    static constexpr qint64 defaultMaxBytes = 128LL * 1024 * 1024;

    explicit PortraitCache(qint64 maxBytes = defaultMaxBytes, QObject* parent = nullptr);
    ~PortraitCache() override;

    // The application's cache (owned by the application object).
    static PortraitCache& shared();

    // The picture named `name` at `size` device pixels (covering it, cropped by the caller) when
    // decoded; otherwise a null image, and the decode starts unless it runs or the file was found
    // missing or undecodable since the store last changed. An empty name is no picture.
    QImage portrait(const QString& name, const QSize& size);

    // True when the picture was found missing or undecodable at `size` and the store has not changed
    // since: the caller shows its "cannot be shown" mark rather than waiting.
    bool isMissing(const QString& name, const QSize& size) const;

    // Runs events until no decode is pending (false when `timeoutMs` passes first). Tests, benchmarks.
    bool waitForIdle(int timeoutMs = 10000);
    // How many files have been read so far.
    int decodeCount() const { return decodes_; }

  Q_SIGNALS:
    // A decode of `name` finished; views showing it repaint.
    void portraitReady(const QString& name);

  private:
    static QString keyOf(const QString& name, const QSize& size);
    void finish(const QString& key, const QString& name, const QImage& image, quint64 storeChange);

    QCache<QString, QImage> images_;
    QHash<QString, quint64> misses_;  // key → the store's change count when the file was missing
    QSet<QString> pending_;
    QThreadPool pool_;
    int decodes_ = 0;
};

}  // namespace quillory
