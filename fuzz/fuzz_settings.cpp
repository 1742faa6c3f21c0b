// The style plugin's settings file, any bytes as a whole file, through the plugin's reader and
// applier onto a real LumatipHints, then a hint painted with what it set. Whatever the file says,
// nothing raises, every property reads within its range, the messages are few and carry no
// control character, nothing else (Qt, the setters) writes a word while the file is read, and the
// hint paints at its measured size.
#include "FuzzApplication.h"
#include "HintPainting.h"
#include "LumatipHints.h"
#include "LumatipHintsComponent.h"
#include "LumatipSettings.h"
#include "ValueRanges.h"
#include "app/TApplication.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace classlib;
using namespace lumatip;

namespace {

const QString Tip = QStringLiteral("\u2022Save\u2022Writes the document to disk.");

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// A new name for each input: QSettings keeps what it read of a file by its name, and two inputs
// written within the same second with the same size would read as one.
QString nextPath() {
    static std::uint64_t count = 0;
    return folder().filePath(QStringLiteral("lumatip-%1.conf").arg(++count));
}

bool delayInRange(int milliseconds) {
    return milliseconds >= 0 && milliseconds <= ValueRanges::MaxDelayMs;
}

bool fontInRange(const QFont& font) {
    if (font.family().isEmpty())
        return false;
    if (font.pixelSize() > 0)
        return font.pixelSize() <= ValueRanges::MaxFontPixels;
    return font.pointSizeF() >= ValueRanges::MinFontPoints &&
           font.pointSizeF() <= ValueRanges::MaxFontPoints;
}

bool gradientInRange(const QGradientStops& stops) {
    if (stops.isEmpty() || stops.size() > ValueRanges::MaxStops)
        return false;
    for (const QGradientStop& stop : stops)
        if (!(stop.first >= 0.0 && stop.first <= 1.0) || !stop.second.isValid())
            return false;
    return true;
}

bool inRange(const LumatipHints& hints) {
    return delayInRange(hints.showDelay()) && delayInRange(hints.hideDelay()) &&
           delayInRange(hints.expandDelay()) && hints.opacity() >= 0.0 && hints.opacity() <= 1.0 &&
           hints.frameColor().isValid() && hints.textColor().isValid() &&
           hints.headerColor().isValid() && gradientInRange(hints.gradient()) &&
           fontInRange(hints.textFont()) && fontInRange(hints.headerFont());
}

// Set while the file is read: one line per problem is the reader's alone.
bool reading = false;

void abortOnMessageWhileReading(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (reading && type != QtDebugMsg && type != QtInfoMsg) {
        std::fprintf(stderr, "a message while the file was read: %s\n", qUtf8Printable(text));
        std::abort();
    }
}

bool readable(const QStringList& messages) {
    if (messages.size() > LumatipSettings::MaxMessages + 1)
        return false;
    for (const QString& line : messages)
        for (const QChar c : line)
            if (c.category() == QChar::Other_Control)
                return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    FuzzApplication::Start();
    qInstallMessageHandler(abortOnMessageWhileReading);
    if (!folder().isValid())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = nextPath();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) !=
                static_cast<qint64>(size))
            std::abort();
    }
    auto hints = std::make_unique<LumatipHints>();
    reading = true;
    const QStringList messages = LumatipSettings::Apply(*hints, path);
    reading = false;
    QFile::remove(path);
    if (!readable(messages) || !inRange(*hints))
        std::abort();

    // A file may switch the hints off; on, the component paints what the file set.
    if (TLumatip* tip = ComponentOf(*hints)) {
        Application->SetHintText(Tip, THintDialect::Qt);
        TLumatipState::SetRequest(*tip, Application->MakeHintRequest(nullptr, TPoint{}));
        tip->HintParser();
        measureAndPaint(*tip, 0);
    } else if (hints->isEnabled()) {
        std::abort();
    }
    hints.reset();
    // There is no event loop: what the hints leave for deferred deletion goes now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
