// Arbitrary bytes as the product description file: read whole, or refused with an error text.
#include "framework/io/archi_product_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz_support::fresh_host();
    const char* path = "C:\\Program Files\\Host\\Add-Ons\\VantrelTools\\Product.xml";
    fuzz_support::put_file(path, data, size);
    Archi_frame::Archi_product_file file;
    std::string error;
    if (!file.load(path, error))
        fuzz_support::check(!error.empty());
    fuzz_support::remove_file(path);
    return 0;
}
