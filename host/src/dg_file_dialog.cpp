// File dialogs of the headless dialog manager: each run takes the next scripted answer, lists the
// chosen file's folder through the filters and observers (open dialogs), and is logged.
#include "DG/file_dialog.h"

#include <algorithm>

#include "FTM/ftm_control.h"
#include "IO/folder.h"
#include "IO/sandbox.h"
#include "dg_state.h"
#include "host/project.h"

using namespace vqhost::dg;

namespace
{
// Folds only the letters A to Z, so two extensions that differ in the case of an accented letter
// still count as different.
std::u16string lower_ascii(std::u16string text)
{
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return text;
}

// Compares only what follows the last dot, ignoring ASCII case: "plan.v2.TXT" matches the
// extension "txt" but not "v2.txt". The extension is given without its dot.
bool has_extension(const IO::Name& name, const std::string& extension)
{
    const std::u16string text = name.GetText().ToU16();
    const std::size_t dot = text.rfind(u'.');
    // Without the empty check, a name ending in a dot, such as "plan.", would match a filter that
    // has no extension.
    if (dot == std::u16string::npos || extension.empty())
        return false;
    return lower_ascii(text.substr(dot + 1)) == lower_ascii(GS::UniString(extension.c_str()).ToU16());
}

std::string ansi_path(const IO::Location& location)
{
    GS::UniString path;
    location.ToPath(&path);
    return path.ToCStr();
}

// Carries what list_entry needs through the untyped user_data pointer of Folder::Enumerate. It
// owns nothing: all the pointers refer to the running dialog and its record, which outlive the
// enumeration.
struct listing
{
    const DG::FileDialog* dialog;
    const std::vector<DG::SystemDialogObserver*>* observers;
    const std::vector<vqhost::dg_file_dialog_filter>* filters;
    std::vector<std::string>* listed;
};

// Called once per folder entry. The filters make the first decision, then the observers may change
// it, and names still included go into the record.
bool list_entry(const IO::Folder& folder, const IO::Name& name, bool is_folder, void* user_data)
{
    // Folders are neither filtered, shown to the observers nor listed.
    if (is_folder)
        return true;
    const listing& l = *static_cast<const listing*>(user_data);
    // One matching filter is enough, and a dialog without filters starts by including every file.
    bool include =
        l.filters->empty() || std::any_of(l.filters->begin(), l.filters->end(),
                                          [&](const auto& f) { return has_extension(name, f.extension); });
    IO::Location location = folder.GetLocation();
    location.AppendToLocal(name);
    const DG::FileDialogIncludeFileEvent event(*l.dialog, location);
    // The observers share one flag, so each sees the result of those before it and the last to
    // write it decides. They are asked about files the filters rejected too, and can bring those
    // back.
    for (DG::SystemDialogObserver* observer : *l.observers)
        if (auto* file_observer = dynamic_cast<DG::FileDialogObserver*>(observer))
            file_observer->IncludeFile(event, &include);
    if (include)
        l.listed->push_back(name.GetText().ToCStr());
    return true;
}
} // namespace

namespace DG
{
bool SystemDialog::Invoke()
{
    return run();
}

// Attaching the same observer twice keeps one entry, so it is called once per file. Only its
// address is kept, so it must stay alive until it is detached.
void SystemDialog::Attach(SystemDialogObserver& observer)
{
    if (std::find(observers.begin(), observers.end(), &observer) == observers.end())
        observers.push_back(&observer);
}

void SystemDialog::Detach(SystemDialogObserver& observer)
{
    observers.erase(std::remove(observers.begin(), observers.end(), &observer), observers.end());
}

FileDialog::FileDialog(Type type) : type(type) {}

// An unregistered type is reported and leaves the filter list as it was.
bool FileDialog::AddFilter(FTM::TypeID type_id, std::int32_t extension_option)
{
    journal("FileDialog::AddFilter", static_cast<int>(type_id), static_cast<int>(extension_option));
    if (vqhost::ftm_find_type(type_id) == nullptr)
    {
        report_error("FileDialog::AddFilter: no file type " + std::to_string(type_id));
        return false;
    }
    filters.push_back({type_id, extension_option});
    return true;
}

// Indexes start at 0. An index past the selection gives a shared empty location, so the returned
// reference is valid even after a cancelled run.
const IO::Location& FileDialog::GetSelectedFile(std::uint32_t index) const
{
    static const IO::Location none;
    return index < selection.size() ? selection[index] : none;
}

// Consumes at most one scripted answer and logs one record, whether the run succeeds or is
// cancelled.
bool FileDialog::run()
{
    journal("FileDialog::Invoke", static_cast<int>(type));
    state& s = the_state();
    // Cleared first, so a cancelled run does not leave the previous run's file selected.
    selection.clear();

    vqhost::dg_file_dialog_record record;
    record.type = type;
    record.title = title.ToCStr();
    // The record's filters must be complete before the folder is listed, because list_entry
    // matches against their extensions.
    for (const filter& f : filters)
    {
        vqhost::dg_file_dialog_filter shown;
        shown.type_id = f.type;
        shown.extension_option = f.extension_option;
        if (const vqhost::ftm_type_record* registered = vqhost::ftm_find_type(f.type))
        {
            shown.description = registered->type.GetDescription();
            shown.extension = registered->type.GetExtension();
        }
        record.filters.push_back(shown);
    }

    if (s.file_answers.empty())
        report_error("file dialog: no scripted answer; cancelled");
    else
    {
        record.scripted = true;
        // Copied, since pop_front destroys the element that a reference would name.
        const file_dialog_answer answer = s.file_answers.front();
        s.file_answers.pop_front();
        if (!answer.cancel)
        {
            // The script's text is UTF-8, not the ANSI code page.
            IO::Location chosen(vqhost::from_utf8(answer.path));
            if (chosen.GetStatus() != NoError || chosen.IsDriveRoot())
                report_error("file dialog: the scripted path \"" + answer.path + "\" names no file (" +
                             (chosen.IsDriveRoot()
                                  ? std::string("it is a drive's root")
                                  : vqhost::location_refusal(vqhost::from_utf8(answer.path))) +
                             "); cancelled");
            else
            {
                // A folder that cannot be opened leaves the list empty, but the chosen file is
                // still accepted.
                if (type != Save)
                {
                    IO::Location parent = chosen;
                    parent.DeleteLastLocalName();
                    const IO::Folder folder(parent, IO::FailWhenNotFound);
                    listing l{this, &observers, &record.filters, &record.listed};
                    if (folder.GetStatus() == NoError)
                        folder.Enumerate(&list_entry, &l);
                }
                // Reached only with a usable path; every other branch leaves the flag at its
                // initial value, which the return value is taken from.
                record.cancelled = false;
                record.chosen = ansi_path(chosen);
                selection.push_back(chosen);
            }
        }
    }
    s.file_dialogs.push_back(record);
    // The observer runs after the record is stored, so the log already holds this run when it is
    // called.
    if (s.observer != nullptr)
        s.observer->on_file_dialog(s.file_dialogs.back());
    return !record.cancelled;
}
} // namespace DG

namespace vqhost
{
void dg_push_file_dialog_answer(const std::string& path)
{
    the_state().file_answers.push_back({false, path});
}

void dg_push_file_dialog_cancel()
{
    // A cancel takes its place in the same queue as the paths, so answers are used in the order
    // they were pushed.
    the_state().file_answers.push_back({true, std::string()});
}

const std::vector<dg_file_dialog_record>& dg_file_dialog_log()
{
    return the_state().file_dialogs;
}
} // namespace vqhost
