#include "TApplication.h"

#include "app/EAbort.h"
#include "app/THintTracker.h"
#include "app/TMainFormWatcher.h"
#include "app/TMouse.h"
#include "app/TScreen.h"
#include "strings/Exceptions.h"
#include "strings/TCodePage.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPointer>
#include <QToolTip>

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace classlib {

TApplication* Application = nullptr;

namespace {

// Where an error of a hint in Qt's dialect goes: a program written for Qt never sees the class
// library's dialog because of its own tooltip.
Q_LOGGING_CATEGORY(lcHintErrors, "lumatip", QtInfoMsg)

// An exception that escaped a handler goes to the application object of the moment.
void routeToApplication(std::exception_ptr error) {
    if (Application != nullptr)
        Application->HandleException(error);
    else
        ReportToStderr(error);
}

// The program's file name, for a QApplication made without the program's arguments.
std::string programPath() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("lumatip") : path.string();
}

// Windows without an icon of their own show the application's; a program that has set one keeps it.
void takeProgramIcon() {
    const QString resource = QString::fromLatin1(TApplication::MainIconResource);
    if (QApplication::windowIcon().isNull() && QFile::exists(resource))
        QApplication::setWindowIcon(QIcon(resource));
}

} // namespace

TApplication::TApplication(TComponent* owner)
    : TComponent(owner), FMouse(std::make_unique<TMouse>()), FScreen(std::make_unique<TScreen>()) {
    if (Application == nullptr) {
        Application = this;
        SetExceptionHook(routeToApplication);
    }
}

TApplication::~TApplication() {
    // Forms and their components go while the application and its windows still work for them.
    DestroyOwnedComponents();
    FMainForm = nullptr;
    FMainFormWatcher.reset();
    FHintTracker.reset();
    if (Application == this) {
        Application = nullptr;
        SetExceptionHook(nullptr);
    }
}

void TApplication::Initialize(int& argc, char** argv) {
    AttachOrCreate(&argc, argv);
}

void TApplication::Initialize() {
    AttachOrCreate(nullptr, nullptr);
}

void TApplication::AttachOrCreate(int* argc, char** argv) {
    if (FInitialized)
        return;
    QCoreApplication* existing = QCoreApplication::instance();
    if (existing != nullptr && qobject_cast<QApplication*>(existing) == nullptr)
        throw EOSError("The application object needs a QApplication");
    if (existing == nullptr) {
        if (argc == nullptr) {
            FOwnArguments = {programPath()};
            FOwnArgv = {FOwnArguments.front().data(), nullptr};
            argc = &FOwnArgc;
            argv = FOwnArgv.data();
        }
        FQApplication = std::make_unique<QApplication>(*argc, argv);
        // The main form, not the last window, decides when the program ends.
        QApplication::setQuitOnLastWindowClosed(false);
    }
    takeProgramIcon();
    FHintTracker = std::make_unique<THintTracker>(*this);
    FInitialized = true;
}

void TApplication::Run() {
    if (!FInitialized)
        Initialize();
    if (FTerminated)
        return;
    if (FShowMainForm)
        FShowMainForm();
    if (!FTerminated)
        QApplication::exec();
}

void TApplication::Terminate() {
    FTerminated = true;
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::quit();
}

void TApplication::ProcessMessages() {
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents();
}

void TApplication::AdoptMainForm(TForm* form, std::function<void()> show,
                                 std::function<QWidget*()> widget) {
    FMainForm = form;
    FShowMainForm = std::move(show);
    FMainFormWidget = std::move(widget);
    QWidget* window = FMainFormWidget ? FMainFormWidget() : nullptr;
    if (window != nullptr)
        FMainFormWatcher = std::make_unique<TMainFormWatcher>(window, [this] { Terminate(); });
}

// Each owned component leaves this application's list when it is destroyed, so taking the last
// one over and destroying it shortens the list by one.
void TApplication::DestroyOwnedComponents() {
    while (ComponentCount() > 0) {
        std::unique_ptr<TComponent> last(Components(ComponentCount() - 1));
        last.reset();
    }
}

std::string TApplication::Title() const {
    if (FTitleSet)
        return FTitle;
    if (QCoreApplication::instance() != nullptr)
        return TCodePage::FromUnicode(QCoreApplication::applicationName());
    return {};
}

void TApplication::SetTitle(std::string value) {
    FTitle = std::move(value);
    FTitleSet = true;
}

void TApplication::HandleException(std::exception_ptr error) noexcept {
    if (!error)
        return;
    try {
        try {
            std::rethrow_exception(error);
        } catch (const EAbort&) {
            return;
        } catch (const Exception& e) {
            ReportException(e);
        } catch (...) {
            ReportException(Exception(""));
        }
    } catch (const std::exception& e) {
        ReportToStderr(Title(), std::string("exception in the exception handler: ") + e.what());
    } catch (...) {
        ReportToStderr(Title(), "unknown exception in the exception handler");
    }
}

void TApplication::ReportException(const Exception& e) {
    if (FOnException) {
        const TExceptionEvent handler = FOnException;
        handler(this, e);
    } else if (FHintDialect == THintDialect::Qt) {
        qCWarning(lcHintErrors, "%s", qUtf8Printable(TCodePage::ToUnicode(e.Message())));
    } else {
        ShowException(e);
    }
}

void TApplication::ShowException(const Exception& e) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        ReportToStderr(Title(), e.Message());
        return;
    }
    QMessageBox box(QMessageBox::Critical, TCodePage::ToUnicode(Title()),
                    TCodePage::ToUnicode(e.Message()), QMessageBox::Ok);
    box.exec();
}

const std::string& TApplication::Hint() const {
    if (!FHintRead) {
        FHint = TCodePage::FromUnicode(FHintText);
        FHintRead = true;
    }
    return FHint;
}

void TApplication::SetHint(const std::string& value) {
    if (value == FHint && FHintDialect == THintDialect::ClassLibrary)
        return;
    FHint = value;
    FHintRead = true;
    FHintText = TCodePage::ToUnicode(value);
    FHintDialect = THintDialect::ClassLibrary;
    RaiseOnHint();
}

void TApplication::SetHintText(const QString& text, THintDialect dialect) {
    // No hint is no hint in either dialect.
    if (dialect == THintDialect::ClassLibrary || text.isEmpty()) {
        SetHint(TCodePage::FromUnicode(text));
        return;
    }
    if (text == FHintText && dialect == FHintDialect)
        return;
    FHintText = text;
    FHintDialect = dialect;
    FHint.clear();
    FHintRead = false;
    RaiseOnHint();
}

// The handler may have replaced or destroyed the presenter: it is read after it.
void TApplication::RaiseOnHint() {
    if (FOnHint) {
        const TNotifyEvent handler = FOnHint;
        CallGuarded([&] { handler(this); });
    }
    if (THintPresenter* presenter = FHintPresenter)
        CallGuarded([presenter] { presenter->HintChanged(); });
}

THintRequest TApplication::MakeHintRequest(QWidget* control, TPoint cursor) const {
    THintRequest request;
    request.Text = FHintText;
    request.Dialect = FHintDialect;
    request.Control = control;
    request.Window = control != nullptr ? control->window() : nullptr;
    request.Cursor = cursor;
    request.Monitor = FScreen->MonitorRect(cursor);
    request.DevicePixelRatio = FScreen->DevicePixelRatio(cursor);
    request.Direction =
        control != nullptr ? control->layoutDirection() : QGuiApplication::layoutDirection();
    return request;
}

void TApplication::SetHintPause(int value) {
    FHintPause = std::max(0, value);
}

void TApplication::SetShowHint(bool value) {
    FShowHint = value;
    if (!FShowHint)
        CancelHint();
}

void TApplication::SetOnShowHint(TShowHintEvent handler, TShowHintReads reads) {
    FOnShowHint = std::move(handler);
    FOnShowHintReads = reads;
}

void TApplication::CheckHint() {
    if (FHintTracker)
        FHintTracker->Check();
}

void TApplication::CancelHint() {
    if (FHintTracker)
        FHintTracker->Cancel(true);
}

void TApplication::HideToolTip() {
    if (FHintTracker)
        FHintTracker->HideToolTip();
}

bool TApplication::ActivateHint(THintInfo& info) {
    if (!FShowHint)
        return false;
    bool canShow = true;
    // Taken before the handler runs, so that a control it destroys shows as gone.
    QWidget* const toldControl = info.HintControl;
    const QPointer<QWidget> control = toldControl;
    const bool qtText = info.Request.Dialect == THintDialect::Qt;
    if (FOnShowHint && FOnShowHintReads == TShowHintReads::HintStr && qtText &&
        info.HintStr.empty())
        info.HintStr = TCodePage::FromUnicode(info.Request.Text);
    // What the handler was told, so that a hint string it left alone shows as it was written.
    const std::string toldHintStr = info.HintStr;
    if (FOnShowHint) {
        const TShowHintEvent handler = FOnShowHint;
        bool completed = false;
        CallGuarded([&] {
            handler(info.HintStr, canShow, info);
            completed = true;
        });
        canShow = canShow && completed;
    }
    // Like a failing handler, a failing presenter keeps the standard hint hidden.
    if (THintPresenter* presenter = FHintPresenter; canShow && presenter != nullptr) {
        bool taken = true;
        CallGuarded([&] { taken = presenter->PresentHint(info.Request); });
        canShow = !taken;
    }
    // The handler may have destroyed the control it was told about.
    if (info.HintControl == toldControl && !control)
        return false;
    if (!canShow || info.HintControl == nullptr)
        return false;
    const QString text = qtText && info.HintStr == toldHintStr ? info.Request.Text
                                                               : TCodePage::ToUnicode(info.HintStr);
    if (text.isEmpty())
        return false;
    if (FHintTracker) {
        FHintTracker->ShowStandardHint(info, text);
    } else {
        const TRect& area = info.CursorRect;
        QToolTip::showText(QPoint(info.HintPos.X, info.HintPos.Y), text, info.HintControl,
                           QRect(area.Left, area.Top, area.Width(), area.Height()),
                           info.HideTimeout);
    }
    return true;
}

} // namespace classlib
