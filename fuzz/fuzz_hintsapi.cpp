// What a host program does with its hints, as a sequence of calls decoded from the input, over a
// moving mouse on Qt's offscreen platform: LumatipHints made and deleted, switched off and on,
// its setters given raw values (NaN, infinities, huge counts, invalid colours, odd fonts), slots
// that delete, switch off, set, call QToolTip or switch styles in answer to any of its signals,
// QToolTip::showText and hideText, tooltips rewritten, Esc, and the application's style switched
// between Qt's and the style plugin's. Whatever the sequence, the program goes on: nothing is
// read after it is freed, and no exception leaves a call.
#include "LumatipHints.h"
#include "LumatipProxyStyle.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPointer>
#include <QPushButton>
#include <QToolTip>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int MaxFaces = 3;
constexpr int WidgetCount = 3;
// Longest single wait, and all of an input's waits together: hints come after a few of them.
constexpr int MaxWaitMs = 40;
constexpr int MaxWaitsMs = 300;
constexpr int StartShowDelayMs = 5;
constexpr int MaxStops = 64;
constexpr int MaxTextBytes = 64;
// Mouse positions anywhere on the offscreen screen (800 x 600) and a little beyond it.
constexpr int XStep = 4;
constexpr int YStep = 3;
const char* const Styles[] = {"Fusion", "Windows", "lumatip"};
constexpr QRect WindowGeometry{100, 100, 400, 120};
constexpr QSize ButtonSize{120, 40};
constexpr QPoint FirstButton{10, 20};
constexpr int ButtonStep = 130;

// The input, read a field at a time; past its end every field reads as zero.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : FData(data), FSize(size) {}
    bool AtEnd() const { return FPos >= FSize; }
    std::uint8_t Byte() { return AtEnd() ? 0 : FData[FPos++]; }
    template <class T> T Raw() {
        unsigned char bytes[sizeof(T)] = {};
        for (unsigned char& byte : bytes)
            byte = Byte();
        T value;
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }
    QString Text() {
        const int length = Byte() % MaxTextBytes;
        QByteArray bytes;
        for (int i = 0; i < length; ++i)
            bytes.append(static_cast<char>(Byte()));
        return QString::fromUtf8(bytes);
    }

private:
    const std::uint8_t* FData;
    std::size_t FSize;
    std::size_t FPos = 0;
};

// Answers a signal once with what the input chose.
class Reactor : public QObject {
    Q_OBJECT

public:
    std::function<void()> Action;

public slots:
    void act() {
        if (const std::function<void()> action = std::exchange(Action, nullptr))
            action();
    }
};

struct Program {
    QWidget Window;
    QPushButton* Buttons[WidgetCount] = {};
    std::vector<QPointer<LumatipHints>> Faces;
    std::vector<std::unique_ptr<Reactor>> Reactors;
    int WaitedMs = 0;
};

Program* program = nullptr;

void runFor(int milliseconds) {
    QElapsedTimer elapsed;
    elapsed.start();
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, milliseconds);
    while (elapsed.elapsed() < milliseconds);
}

LumatipHints* face(Input& input) {
    std::erase_if(program->Faces, [](const QPointer<LumatipHints>& f) { return f.isNull(); });
    if (program->Faces.empty())
        return nullptr;
    return program->Faces[input.Byte() % program->Faces.size()];
}

QWidget* widget(Input& input) {
    return program->Buttons[input.Byte() % WidgetCount];
}

QPoint centreOf(const QWidget* w) {
    return w->mapToGlobal(w->rect().center());
}

void setStyle(Input& input) {
    const char* name = Styles[input.Byte() % std::size(Styles)];
    if (qstrcmp(name, "lumatip") == 0)
        QApplication::setStyle(
            new lumatip::LumatipProxyStyle(lumatip::LumatipProxyStyle::CreateBaseStyle()));
    else
        QApplication::setStyle(QString::fromLatin1(name));
}

QColor rawColour(Input& input) {
    switch (input.Byte() % 3) {
    case 0:
        return {};
    case 1:
        return QColor::fromRgba(input.Raw<QRgb>());
    default:
        return QColor::fromRgba64(input.Raw<QRgba64>());
    }
}

QFont rawFont(Input& input) {
    QFont font(input.Text());
    const std::uint8_t choice = input.Byte();
    if (choice & 0x01)
        font.setPixelSize(input.Raw<int>());
    if (choice & 0x02)
        font.setPointSizeF(input.Raw<double>());
    font.setBold((choice & 0x04) != 0);
    font.setItalic((choice & 0x08) != 0);
    font.setUnderline((choice & 0x10) != 0);
    font.setStrikeOut((choice & 0x20) != 0);
    return font;
}

// Every number an enum of two flags can hold: 0 to 3.
constexpr int OrientationValues = 4;

QGradientStops rawStops(Input& input) {
    QGradientStops stops;
    const int count = input.Byte() % MaxStops;
    for (int i = 0; i < count; ++i) {
        const double position = input.Raw<double>();
        stops.append({position, rawColour(input)});
    }
    return stops;
}

// A raw value of the property's type, through the property system as a program's QML or
// settings code would set it.
void setRaw(LumatipHints* hints, Input& input) {
    const QMetaObject& meta = LumatipHints::staticMetaObject;
    const int count = meta.propertyCount() - meta.propertyOffset();
    const QMetaProperty property = meta.property(meta.propertyOffset() + input.Byte() % count);
    QVariant value;
    switch (property.userType()) {
    case QMetaType::Bool:
        value = (input.Byte() & 1) != 0;
        break;
    case QMetaType::Int:
        value = input.Raw<int>();
        break;
    case QMetaType::Double:
        value = input.Raw<double>();
        break;
    case QMetaType::QColor:
        value = rawColour(input);
        break;
    case QMetaType::QFont:
        value = rawFont(input);
        break;
    default:
        if (property.userType() == qMetaTypeId<QGradientStops>())
            value = QVariant::fromValue(rawStops(input));
        else
            // The orientation, within the bits of its enum: a wider number is undefined in the
            // code Qt generates for any enum property, before the setter is reached.
            value = input.Byte() % OrientationValues;
        break;
    }
    property.write(hints, value);
}

void makeFace() {
    if (program->Faces.size() >= MaxFaces)
        return;
    auto* hints = new LumatipHints(qApp);
    hints->setShowDelay(StartShowDelayMs);
    program->Faces.emplace_back(hints);
}

// What a slot does; the input is read now, the action runs later.
std::function<void()> reaction(LumatipHints* hints, Input& input) {
    const QPointer<LumatipHints> target = hints;
    switch (input.Byte() % 8) {
    case 0:
        return [target] { delete target; };
    case 1:
        return [target] {
            if (target)
                target->setEnabled(false);
        };
    case 2:
        return [target] {
            // Switching off may run a slot that deletes the hints.
            if (target)
                target->setEnabled(false);
            if (target)
                target->setEnabled(true);
        };
    case 3: {
        const QPoint where = centreOf(widget(input));
        const QString text = input.Text();
        return [where, text] { QToolTip::showText(where, text); };
    }
    case 4:
        return [] { QToolTip::hideText(); };
    case 5: {
        const int style = input.Byte();
        return [style] {
            const std::uint8_t byte = static_cast<std::uint8_t>(style);
            Input choice(&byte, 1);
            setStyle(choice);
        };
    }
    case 6:
        return [] { makeFace(); };
    default: {
        // A setter with the bytes that follow, read when the slot runs.
        QByteArray bytes;
        for (int i = 0; i < MaxTextBytes; ++i)
            bytes.append(static_cast<char>(input.Byte()));
        return [target, bytes] {
            Input later(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                        static_cast<std::size_t>(bytes.size()));
            if (target)
                setRaw(target, later);
        };
    }
    }
}

// A slot on one of the face's signals, hintShown and hintHidden among them.
void connectReaction(LumatipHints* hints, Input& input) {
    const QMetaObject& meta = LumatipHints::staticMetaObject;
    std::vector<QMetaMethod> signalList;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        if (meta.method(i).methodType() == QMetaMethod::Signal)
            signalList.push_back(meta.method(i));
    const QMetaMethod signal = signalList[input.Byte() % signalList.size()];
    auto reactor = std::make_unique<Reactor>();
    reactor->Action = reaction(hints, input);
    QObject::connect(hints, signal, reactor.get(),
                     reactor->metaObject()->method(reactor->metaObject()->indexOfSlot("act()")));
    program->Reactors.push_back(std::move(reactor));
}

void step(Input& input) {
    switch (input.Byte() % 14) {
    case 0:
        QCursor::setPos(centreOf(widget(input)));
        break;
    case 1: {
        const int x = input.Byte() * XStep;
        QCursor::setPos(x, input.Byte() * YStep);
        break;
    }
    case 2: {
        const int wait = std::min<int>(input.Byte() % MaxWaitMs, MaxWaitsMs - program->WaitedMs);
        program->WaitedMs += wait;
        runFor(std::max(0, wait));
        break;
    }
    case 3:
        makeFace();
        break;
    case 4:
        delete face(input);
        break;
    case 5:
        if (LumatipHints* hints = face(input))
            hints->setEnabled((input.Byte() & 1) != 0);
        break;
    case 6:
        if (LumatipHints* hints = face(input))
            setRaw(hints, input);
        break;
    case 7:
        if (LumatipHints* hints = face(input))
            connectReaction(hints, input);
        break;
    case 8: {
        QWidget* w = widget(input);
        QToolTip::showText(centreOf(w), input.Text(), w);
        break;
    }
    case 9:
        QToolTip::hideText();
        break;
    case 10:
        setStyle(input);
        break;
    case 11:
        widget(input)->setToolTip(input.Text());
        break;
    case 12: {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&program->Window, &escape);
        break;
    }
    default:
        QCoreApplication::processEvents();
        break;
    }
}

// Every input starts from the same program: no hints (the plugin's too), Qt's style, the same
// tooltips, the mouse off the window.
void reset() {
    program->Reactors.clear();
    for (const QPointer<LumatipHints>& hints : program->Faces)
        delete hints;
    program->Faces.clear();
    for (LumatipHints* hints : qApp->findChildren<LumatipHints*>(Qt::FindDirectChildrenOnly))
        if (hints->objectName() != QLatin1String("lumatip_engine"))
            delete hints;
    QToolTip::hideText();
    QApplication::setStyle(QStringLiteral("Fusion"));
    for (int i = 0; i < WidgetCount; ++i)
        program->Buttons[i]->setToolTip(i == 0 ? QStringLiteral("•Save•Writes it to disk.")
                                               : QStringLiteral("Tip %1").arg(i));
    QCursor::setPos(0, 0);
    program->WaitedMs = 0;
    QCoreApplication::processEvents();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"))
        qputenv("FONTCONFIG_FILE", LUMATIP_FUZZ_FONTCONFIG);
    // The style plugin reads no settings file of the user's.
    qputenv("XDG_CONFIG_HOME", "/nonexistent");
    // Never destroyed: Qt's own teardown at exit is not what is being fuzzed.
    static int argc = 1;
    static char name[] = "fuzz_hintsapi";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    program = new Program();
    program->Window.setGeometry(WindowGeometry);
    for (int i = 0; i < WidgetCount; ++i) {
        program->Buttons[i] = new QPushButton(QStringLiteral("Button"), &program->Window);
        program->Buttons[i]->setGeometry(
            QRect(FirstButton + QPoint(i * ButtonStep, 0), ButtonSize));
    }
    program->Window.show();
    program->Window.activateWindow();
    QCoreApplication::processEvents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    reset();
    Input input(data, size);
    while (!input.AtEnd())
        step(input);
    reset();
    return 0;
}

#include "fuzz_hintsapi.moc"
