#pragma once

#include "classlib_export.h"

#include "app/THintInfo.h"
#include "app/THintPresenter.h"
#include "app/THintRequest.h"
#include "app/TMouse.h"
#include "app/TScreen.h"
#include "objects/TComponent.h"
#include "objects/TNotifyEvent.h"
#include "strings/CallGuarded.h"

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class QApplication;
class QWidget;

namespace classlib {

class Exception;
class TForm;
class THintTracker;
class TMainFormWatcher;

// The show-hint event: raised when the mouse has rested for the hint pause over a control whose
// hint is shown. Clearing CanShow keeps the standard hint hidden.
using TShowHintEvent =
    std::function<void(std::string& HintStr, bool& CanShow, THintInfo& HintInfo)>;

// What a show-hint handler reads: HintStr, or only HintInfo (whose Request keeps a Qt text in
// Unicode). Only for a handler that reads HintStr is a Qt text converted to the code page.
enum class TShowHintReads { HintStr, HintInfo };

// The exception event: replaces the standard exception dialog. An exception outside the
// Exception family arrives as an Exception with an empty message.
using TExceptionEvent = std::function<void(TObject* sender, const Exception& e)>;

// The application object over QApplication: the main form and the event loop, the exception
// handling that keeps exceptions out of Qt's event loop, and the hints (current hint text, hint
// pause, hint-changed and show-hint events, the standard hint). It owns the mouse and screen
// objects.
//
// The program creates one; the first one constructed becomes the global `Application` until it is
// destroyed. The forms it creates are its components and are destroyed first when it goes.
class CLASSLIB_EXPORT TApplication : public TComponent {
public:
    explicit TApplication(TComponent* owner = nullptr);
    ~TApplication() override;

    // The Qt resource that holds the program's icon, where the program has one.
    static constexpr const char* MainIconResource = ":/icons/MAINICON";

    // Creates the QApplication from the program's arguments, which must outlive this object, or
    // attaches to the QApplication that already exists. Starts the hint machinery. A program
    // with a MainIconResource gets it as the application's icon, which every form's window shows,
    // unless the QApplication has an icon already.
    void Initialize(int& argc, char** argv);
    // Attaches to the existing QApplication, or creates one with the program's name as its only
    // argument.
    void Initialize();
    bool Initialized() const { return FInitialized; }

    // Constructs a T with the application as owner and stores it in `reference`; the first form
    // created becomes the main form. If the constructor throws, `reference` stays nullptr and the
    // exception goes on to the caller.
    template <class T> void CreateForm(T*& reference);

    // Shows the main form and runs the event loop until Terminate is called or the main form is
    // closed. Returns at once if Terminate was called before.
    void Run();
    // Ends the event loop; a later Run returns at once.
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // Handles the events that are waiting, then returns.
    void ProcessMessages();

    TForm* MainForm() const { return FMainForm; }

    // The caption of the standard exception dialog; the program's name until set.
    std::string Title() const;
    void SetTitle(std::string value);

    // Hands an exception that escaped a handler to OnException, or shows it in the standard
    // exception dialog; while the current hint is in Qt's dialect, a warning of the logging
    // category "lumatip" takes the dialog's place. An EAbort passes silently. Never throws.
    void HandleException(std::exception_ptr error) noexcept;
    // The standard exception dialog: a message box with the critical icon, Title() as caption and
    // the message as text. Without a GUI the message goes to stderr.
    void ShowException(const Exception& e);

    const TExceptionEvent& OnException() const { return FOnException; }
    void SetOnException(TExceptionEvent handler) { FOnException = std::move(handler); }

    // The long part of the hint of the control under the mouse (or of its nearest parent with a
    // hint), in the ANSI code page. Writing a different text raises OnHint; the text is then in
    // the class library's dialect. A hint in Qt's dialect reads here as the code page holds it.
    const std::string& Hint() const;
    void SetHint(const std::string& value);

    // The same hint in Unicode, and the dialect it is written in. Writing a text or a dialect
    // that differs raises OnHint.
    const QString& HintText() const { return FHintText; }
    THintDialect HintDialect() const { return FHintDialect; }
    void SetHintText(const QString& text, THintDialect dialect);

    // The request for a hint of the current hint text shown for `control` (nullptr: none) with
    // the cursor at `cursor`: the monitor and ratio there, the window of `control`. Raises
    // EOSError where there is no screen.
    THintRequest MakeHintRequest(QWidget* control, TPoint cursor) const;

    // Milliseconds the mouse must rest over a control before its hint is due (default 500);
    // below 0 counts as 0.
    int HintPause() const { return FHintPause; }
    void SetHintPause(int value);

    // Whether hints are shown at all (default true). Switching it off cancels a due hint.
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool value);

    // Raised with the application as sender whenever Hint changes.
    const TNotifyEvent& OnHint() const { return FOnHint; }
    void SetOnHint(TNotifyEvent handler) { FOnHint = std::move(handler); }

    // Raised when a hint is due; see TShowHintEvent.
    const TShowHintEvent& OnShowHint() const { return FOnShowHint; }
    void SetOnShowHint(TShowHintEvent handler, TShowHintReads reads = TShowHintReads::HintStr);

    // What shows the hints in place of the standard hint (the hint component, from its Init):
    // told of each change of Hint after OnHint, and handed each hint that is due after
    // OnShowHint, where that left CanShow set. The last one set is the one; nullptr: none.
    THintPresenter* HintPresenter() const { return FHintPresenter; }
    void SetHintPresenter(THintPresenter* presenter) { FHintPresenter = presenter; }

    // Handles the mouse events Qt has delivered so far now rather than once the event queue is
    // empty: brings Hint up to date and starts a rest if the mouse has moved.
    void CheckHint();
    // Hides the standard hint and forgets a hint that is due; the next rest starts afresh.
    void CancelHint();
    // Hides Qt's tooltip that a hint in Qt's dialect shows (THintRequest::IsQtTip), for a hint
    // that goes before Qt's tip does: QToolTip then tells that it is gone.
    void HideToolTip();
    // Raises the show-hint event for `info` and shows the standard hint if it may. Called by the
    // hint machinery when the mouse has rested; returns whether the standard hint is shown.
    bool ActivateHint(THintInfo& info);

    // The hint machinery, for tools that look at what it runs; nullptr before Initialize.
    const THintTracker* HintTracker() const { return FHintTracker.get(); }
    THintTracker* HintTracker() { return FHintTracker.get(); }

    // The mouse and the primary screen.
    TMouse& Mouse() const { return *FMouse; }
    TScreen& Screen() const { return *FScreen; }

    std::string ClassName() const override { return "TApplication"; }

private:
    void AttachOrCreate(int* argc, char** argv);
    void AdoptMainForm(TForm* form, std::function<void()> show, std::function<QWidget*()> widget);
    void DestroyOwnedComponents();
    void ReportException(const Exception& e);
    void RaiseOnHint();

    // The arguments of a QApplication made without the program's own; they outlive it.
    int FOwnArgc = 1;
    std::vector<std::string> FOwnArguments;
    std::array<char*, 2> FOwnArgv{};
    // Declared before the rest, so that it goes after them: every widget dies before the
    // QApplication.
    std::unique_ptr<QApplication> FQApplication;
    bool FInitialized = false;
    bool FTerminated = false;
    TForm* FMainForm = nullptr;
    std::function<void()> FShowMainForm;
    std::function<QWidget*()> FMainFormWidget;
    std::unique_ptr<TMainFormWatcher> FMainFormWatcher;
    bool FTitleSet = false;
    std::string FTitle;
    TExceptionEvent FOnException;
    // Read from FHintText on demand where the hint is Qt's, so that no Qt text passes the code page
    // on its way to the screen.
    mutable std::string FHint;
    mutable bool FHintRead = true;
    QString FHintText;
    THintDialect FHintDialect = THintDialect::ClassLibrary;
    int FHintPause = 500;
    bool FShowHint = true;
    TNotifyEvent FOnHint;
    TShowHintEvent FOnShowHint;
    TShowHintReads FOnShowHintReads = TShowHintReads::HintStr;
    THintPresenter* FHintPresenter = nullptr;
    std::unique_ptr<TMouse> FMouse;
    std::unique_ptr<TScreen> FScreen;
    std::unique_ptr<THintTracker> FHintTracker;
};

// The application object of the program; nullptr before one is created and after it is gone.
extern CLASSLIB_EXPORT TApplication* Application;

template <class T> void TApplication::CreateForm(T*& reference) {
    reference = nullptr;
    T* created = new T(this); // owned by this application from the base constructor on
    reference = created;
    if constexpr (std::is_base_of_v<TForm, T>) {
        if (FMainForm == nullptr)
            AdoptMainForm(
                created, [created] { created->Show(); },
                [created]() -> QWidget* { return created->Widget(); });
    }
}

} // namespace classlib
