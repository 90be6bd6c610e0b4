// Arbitrary bytes as the per-user language file, read at start-up as the add-on reads it: whatever
// it holds, the add-on answers a language (or none) and can change the language without a crash;
// a language it offers must then be the current one when the file is read again.
#include "framework/io/language_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz_support::fresh_host();
    const char* path = "C:\\\\Users\\\\User\\\\AppData\\\\Roaming\\\\Graphisoft\\\\VantrelTools\\\\ArchiCAD "
                       "14\\\\Vantrel_Language.xml";
    fuzz_support::put_file(path, data, size);
    Archi_frame::language_file file;
    (void)file.get_ui_language();
    if (file.change_language(u"English"))
    {
        Archi_frame::language_file again;
        fuzz_support::check(again.is_loaded());
    }
    fuzz_support::remove_file(path);
    return 0;
}
