#pragma once

#include "classlib_export.h"

#include "TFormReader.h"

#include <QString>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace classlib {

class TComponent;
class TForm;
class TPersistent;

// Loads a form file into an existing form, which is the file's root object:
// - creates the child objects in file order through TClassRegistry, with the form as owner,
//   parents the controls to the form and fills the form's declared field of the same name;
// - assigns each object's properties in file order through its Published() table, following
//   object properties along dotted paths ("HeaderFont.Charset");
// - binds each object's event properties to the form's declared handlers once all its value
//   properties are in place, so that no handler runs while the file is read;
// - turns every string from UTF-8 into the ANSI code page (U+2022 becomes 0x95 under 1252);
// - finally calls Loaded() on the form, then on its controls.
// A failure while assigning a property raises EReadError "Error reading <component>-><path>:
// <message of the first exception>". Syntax errors, unknown classes, unknown properties,
// duplicate names and declared fields that the file leaves empty are EReadErrors as well. What
// was created before the failure stays owned by the form.
class CLASSLIB_TEST_EXPORT TFormLoader {
public:
    explicit TFormLoader(TForm& form);

    // Reads the file at `path` (a Qt resource path or a file name).
    void LoadFromFile(const QString& path);
    // Reads a form file's text, UTF-8.
    void LoadFromText(std::string_view text);

private:
    using PendingEvents = std::vector<std::function<void()>>;

    void LoadRoot(const TFormReader::Object& root);
    void LoadChild(const TFormReader::Object& description);
    TComponent* CreateChild(const TFormReader::Object& description);
    void AssignProperties(TComponent& component, const TFormReader::Object& description);
    void AssignProperty(TComponent& component, const TFormReader::Property& property,
                        PendingEvents& events);
    TPersistent& FollowPath(TPersistent& start, const std::vector<std::string>& names);
    void CheckFields();
    void CallLoaded();

    TForm& FForm;
    std::vector<TComponent*> FCreated;
};

} // namespace classlib
