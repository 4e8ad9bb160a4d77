#include "material/embeddedpicture.h"

#include <QHash>
#include <QImage>
#include <QLabel>

namespace {

bool isEmbedded(const QString &path)
{
    return path.startsWith(QLatin1String(":/"));
}

// Both caches are only used on the GUI thread; pictures are few and small.
QHash<QString, QPixmap> &readPictures()
{
    static QHash<QString, QPixmap> pictures;
    return pictures;
}

// Keyed by path and size.
QHash<QString, QPixmap> &scaledPictures()
{
    static QHash<QString, QPixmap> pictures;
    return pictures;
}

} // namespace

QPixmap embeddedPicture(const QString &path)
{
    if (!isEmbedded(path))
        return QPixmap(path);
    auto found = readPictures().constFind(path);
    if (found != readPictures().constEnd())
        return *found;
    const QPixmap picture(path);
    readPictures().insert(path, picture);
    return picture;
}

QPixmap embeddedPicture(const QString &path, const QSize &size)
{
    if (!isEmbedded(path))
        return QPixmap(path);
    const QString key = QStringLiteral("%1|%2x%3").arg(path).arg(size.width()).arg(size.height());
    auto found = scaledPictures().constFind(key);
    if (found != scaledPictures().constEnd())
        return *found;
    const QPixmap picture = embeddedPicture(path);
    // The steps of a scaled label's own drawing, so the pixels are the same.
    QPixmap scaled = picture;
    if (!picture.isNull() && picture.size() != size)
        scaled = QPixmap::fromImage(picture.toImage().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    scaledPictures().insert(key, scaled);
    return scaled;
}

void setEmbeddedPicture(QLabel *label, const QString &path)
{
    if (!label->hasScaledContents()) {
        label->setPixmap(embeddedPicture(path));
        return;
    }
    // Where the label draws a scaled picture: its contents less its margin.
    const int margin = label->margin();
    const QSize drawn = label->contentsRect().adjusted(margin, margin, -margin, -margin).size();
    label->setPixmap(embeddedPicture(path, drawn * label->devicePixelRatioF()));
}
