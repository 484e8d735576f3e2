// Style markup in a text box, laid out over its pages with two registered styles.

#include "FuzzSupport.h"

#include "platform/Font.h"
#include "platform/TextBox.h"
#include "platform/TextStyle.h"

// Lays out the input after its first byte as box text and walks up to eight pages, checking no
// result itself.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::quiet();
    static const bool styles = [] {
        for (const char* name : {"red", "big"}) {
            auto style = plat::TextStyle::create();
            plat::StyleRegistry::get().set(name, style);
        }
        return true;
    }();
    (void)styles;
    fuzzing::Input in(data, size);
    const std::uint8_t shape = in.byte();
    auto box = plat::TextBox::create();
    box->setFont(plat::Font::systemFont());
    // The low four bits give a width of 40 to 340, the high four a height of 20 to 170: 0x21 makes
    // 60 by 40.
    box->setRect(0, 0, 40 + (shape & 15) * 20, 20 + (shape >> 4) * 10);
    box->setString(in.rest().substr(0, 2048));
    for (int page = 1; page <= box->pageCount() && page <= 8; ++page) {
        box->placedChars();
        box->nextPage();
    }
    return 0;
}
