/*
 * Loads a parsed form description into an existing TForm. LoadFromFile and LoadFromText parse with
 * TFormReader. LoadRoot then checks the root's class, names the form, assigns its properties,
 * creates and fills each child, checks that every declared field received a component, and calls
 * Loaded. Failures go through readError, so they surface as an EReadError naming the component and
 * the property path. Event bindings found while assigning are queued and run only after all of an
 * object's properties are set. FCreated keeps the children in creation order for CallLoaded.
 */
#include "TFormLoader.h"

#include "forms/StandardControls.h"
#include "forms/TControl.h"
#include "forms/TForm.h"
#include "objects/TClassRegistry.h"
#include "strings/Exceptions.h"
#include "strings/TCodePage.h"

#include <QFile>

namespace classlib {

namespace {

constexpr const char* PathArrow = "->";

// "HeaderFont.Charset" gives {"HeaderFont", "Charset"}, and a path without a dot gives one name.
// When no dot is found, substr takes the rest of the string.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> names;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = path.find('.', start);
        names.push_back(path.substr(start, dot - start));
        if (dot == std::string::npos)
            return names;
        start = dot + 1;
    }
}

// Strings reach the objects in the ANSI code page; everything else as the reader gave it.
TPropertyValue toAnsi(const TPropertyValue& value) {
    // Values of every other kind pass through unchanged.
    if (value.GetKind() != TPropertyValue::Kind::String)
        return value;
    const std::string utf8 = value.AsString();
    return TPropertyValue::String(TCodePage::FromUnicode(
        QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))));
}

// Non-visual components keep their place on the form only for a designer: accepted, not used.
bool isDesignPosition(const TComponent& component, const std::string& path) {
    // Applies only to components that are not controls; AssignProperty also requires the name to
    // be top-level, not reached through a dotted path.
    return dynamic_cast<const TControl*>(&component) == nullptr &&
           (path == "Left" || path == "Top");
}

[[noreturn]] void readError(const std::string& component, const std::string& path,
                            const std::string& message) {
    // The result is "Error reading Button1->Caption: message", or "Error reading Form1: message"
    // when there is no path.
    throw EReadError("Error reading " + component + (path.empty() ? "" : PathArrow) + path + ": " +
                     message);
}

// Runs `step`, turning whatever it throws into the read error of `component` and `path`.
template <class Step>
void guarded(const std::string& component, const std::string& path, Step&& step) {
    // The library's Exception is caught first to keep its Message; any other exception gives an
    // empty message.
    try {
        step();
    } catch (const Exception& e) {
        readError(component, path, e.Message());
    } catch (const std::exception& e) {
        readError(component, path, e.what());
    } catch (...) {
        readError(component, path, "");
    }
}

} // namespace

TFormLoader::TFormLoader(TForm& form) : FForm(form) {
    // Registers the standard control classes before any load, so that CreateChild can find them in
    // TClassRegistry by name.
    RegisterStandardControls();
}

void TFormLoader::LoadFromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EReadError("Cannot open form file " + path.toStdString() + ": " +
                         file.errorString().toStdString());
    // The size is checked before readAll, so a file that is too large is rejected without being
    // read.
    if (file.size() > static_cast<qint64>(TFormReader::MaxTextSize))
        throw EReadError("Form file " + path.toStdString() + " is too large");
    const QByteArray text = file.readAll();
    LoadFromText(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

void TFormLoader::LoadFromText(std::string_view text) {
    TFormReader reader(text);
    LoadRoot(reader.ReadRoot());
}

void TFormLoader::LoadRoot(const TFormReader::Object& root) {
    // The file's root must be of the form's own class.
    if (root.ClassName != FForm.ClassName())
        readError(root.Name, "",
                  "the form file describes a " + root.ClassName + ", not a " + FForm.ClassName());
    FForm.SetName(root.Name);
    AssignProperties(FForm, root);
    // Children are created in file order. LoadChild rejects a child that has children of its own.
    for (const TFormReader::Object& child : root.Children)
        LoadChild(child);
    // Runs after every child exists, so a field filled by any child counts.
    CheckFields();
    CallLoaded();
}

void TFormLoader::LoadChild(const TFormReader::Object& description) {
    if (!description.Children.empty())
        readError(description.Name, "",
                  "a " + description.ClassName + " cannot hold other objects");
    TComponent* component = CreateChild(description);
    AssignProperties(*component, description);
}

TComponent* TFormLoader::CreateChild(const TFormReader::Object& description) {
    const std::string& name = description.Name;
    // The new name may match neither the form's own name nor any component the form already has.
    if (name == FForm.Name() || FForm.FindComponent(name) != nullptr)
        readError(name, "", "a component named " + name + " already exists");
    TComponent* component = nullptr;
    // An exception from the class's creation becomes a read error for this name; a null result
    // means the class is unknown.
    guarded(name, "", [&] { component = TClassRegistry::Create(description.ClassName, &FForm); });
    if (component == nullptr)
        readError(name, "", "class " + description.ClassName + " not found");
    component->SetName(name);
    if (auto* control = dynamic_cast<TControl*>(component))
        control->SetParent(&FForm);
    // If this fails, the component created above stays owned by the form.
    if (!FForm.AssignField(name, component))
        readError(name, "", "the form's field " + name + " cannot hold a " + description.ClassName);
    FCreated.push_back(component);
    return component;
}

void TFormLoader::AssignProperties(TComponent& component, const TFormReader::Object& description) {
    // Event bindings are collected here and run only after all of this object's properties are
    // assigned.
    PendingEvents events;
    for (const TFormReader::Property& property : description.Properties)
        AssignProperty(component, property, events);
    for (const auto& bind : events)
        bind();
}

void TFormLoader::AssignProperty(TComponent& component, const TFormReader::Property& property,
                                 PendingEvents& events) {
    // Copied rather than referenced, because the queued event binding captures it and runs later.
    const std::string componentName = component.Name();
    guarded(componentName, property.Path, [&] {
        std::vector<std::string> names = splitPath(property.Path);
        // The last name is the property to set; the names before it lead to the object that holds
        // it.
        const std::string name = names.back();
        names.pop_back();
        TPersistent& target = FollowPath(component, names);
        const TPublishedProperties published = target.Published();
        const TPublishedProperties::Entry* entry = published.Find(name);
        if (entry == nullptr && names.empty() && isDesignPosition(component, name)) {
            // The value is still read as an integer and then discarded.
            static_cast<void>(property.Value.AsInteger());
            return;
        }
        if (entry == nullptr)
            throw Exception("Property " + name + " does not exist");
        switch (entry->PropertyKind) {
        case TPublishedProperties::Kind::Value:
            entry->SetValue(toAnsi(property.Value));
            return;
        case TPublishedProperties::Kind::Object:
            // An object property takes no value of its own; only its sub-properties can be set,
            // through a dotted path.
            throw EConvertError("Invalid property value");
        case TPublishedProperties::Kind::Event:
            break;
        }
        // An event's value names a method of the form.
        const std::string methodName = property.Value.AsIdentifier();
        TNotifyEvent handler = FForm.FindMethod(methodName);
        if (!handler)
            throw EConvertError("Method " + methodName + " not found");
        // Captures the name, the path, the setter and the handler by value, so the binding can run
        // after this call returns. It runs inside guarded, so a failing setter reports the same
        // component and path.
        events.push_back([componentName, path = property.Path, set = entry->SetEvent,
                          handler = std::move(handler)] {
            guarded(componentName, path, [&] { set(handler); });
        });
    });
}

TPersistent& TFormLoader::FollowPath(TPersistent& start, const std::vector<std::string>& names) {
    // An empty path returns `start` itself.
    TPersistent* current = &start;
    for (const std::string& name : names) {
        const TPublishedProperties published = current->Published();
        const TPublishedProperties::Entry* entry = published.Find(name);
        if (entry == nullptr)
            throw Exception("Property " + name + " does not exist");
        if (entry->PropertyKind != TPublishedProperties::Kind::Object)
            throw EConvertError("Property " + name + " has no properties of its own");
        current = entry->Object();
        if (current == nullptr)
            throw EConvertError("Property " + name + " holds no object");
    }
    return *current;
}

void TFormLoader::CheckFields() {
    const std::vector<std::string> missing = FForm.UnassignedFields();
    // Only the first unfilled field is named in the error.
    if (!missing.empty())
        readError(FForm.Name(), "",
                  "the form file has no component for the field " + missing.front());
}

void TFormLoader::CallLoaded() {
    // The form's Loaded runs first, then each created control's in creation order; created
    // components that are not controls are skipped.
    guarded(FForm.Name(), "", [&] { FForm.Loaded(); });
    for (TComponent* component : FCreated)
        if (auto* control = dynamic_cast<TControl*>(component))
            guarded(control->Name(), "", [&] { control->Loaded(); });
}

} // namespace classlib
