#pragma once
// The host's system dialogs for choosing files: an open or save dialog with file-type filters and
// observers. The stand-in shows nothing: each Invoke takes the next scripted answer (a chosen path
// or a cancel, vqhost::dg_push_file_dialog_answer) and logs the dialog (vqhost::dg_file_dialog_log).
#include <cstdint>
#include <vector>

#include "FTM/file_type.h"
#include "GS/event_observer.h"
#include "GS/unistring.h"
#include "IO/location.h"
#include "host/export.h"

namespace DG
{
class SystemDialogObserver : public GS::EventObserver
{
};

class VQHOST_API SystemDialog
{
  public:
    SystemDialog() = default;
    SystemDialog(const SystemDialog&) = delete;
    SystemDialog& operator=(const SystemDialog&) = delete;
    virtual ~SystemDialog() = default;

    // Shows the dialog; true when the user chose, false when they cancelled.
    bool Invoke();
    // Observers are not owned; one attached twice is called once.
    void Attach(SystemDialogObserver& observer);
    void Detach(SystemDialogObserver& observer);

  protected:
    virtual bool run() = 0;
    std::vector<SystemDialogObserver*> observers;
};

class FileDialog;

// The dialog proposes to list a file.
class FileDialogIncludeFileEvent
{
  public:
    FileDialogIncludeFileEvent(const FileDialog& source, const IO::Location& location)
        : source(source), location(location)
    {
    }
    const FileDialog& GetSource() const { return source; }
    const IO::Location& GetFileLocation() const { return location; }

  private:
    const FileDialog& source;
    const IO::Location& location;
};

class FileDialogObserver : public SystemDialogObserver
{
  public:
    // Asked for every file an open dialog would list; `include` comes in as the filters decided
    // (true when the file matches one) and the file is listed when it goes out true.
    virtual void IncludeFile(const FileDialogIncludeFileEvent& event, bool* include)
    {
        (void)event;
        (void)include;
    }
};

class VQHOST_API FileDialog : public SystemDialog
{
  public:
    enum Type : std::int32_t
    {
        OpenFile = 0, // one existing file
        Save = 4      // a file to write
    };

    explicit FileDialog(Type type);

    Type GetType() const { return type; }
    void SetTitle(const GS::UniString& text) { title = text; }
    const GS::UniString& GetTitle() const { return title; }
    // Offers a registered file type (FTM::FileTypeManager::AddType) as a filter; false, and nothing
    // added, for an unknown type.
    bool AddFilter(FTM::TypeID type, std::int32_t extension_option = 0);

    // After a choice: the chosen files (one); an empty location for an index out of range.
    std::uint32_t GetSelectionCount() const { return static_cast<std::uint32_t>(selection.size()); }
    const IO::Location& GetSelectedFile(std::uint32_t index) const;

  protected:
    bool run() override;

  private:
    struct filter
    {
        FTM::TypeID type;
        std::int32_t extension_option;
    };

    Type type;
    GS::UniString title;
    std::vector<filter> filters;
    std::vector<IO::Location> selection;
};
} // namespace DG
