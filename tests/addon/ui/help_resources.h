#pragma once
// Checks shared by the item-help resource tests: every German dialog (id + 100) has help on exactly
// the items its English dialog has, each translated.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "GS/resources.h"

inline void expect_german_help_like_english(GSResModule module,
                                            std::initializer_list<std::int16_t> english_ids)
{
    for (const std::int16_t english : english_ids)
    {
        RSDialog dialog;
        ASSERT_TRUE(RSGetDialog(english, module, dialog)) << english;
        for (std::int16_t item = 1; item <= static_cast<std::int16_t>(dialog.items.size()); ++item)
        {
            std::u16string en, de;
            const bool has_en = RSGetItemHelp(en, english, item, module);
            const bool has_de = RSGetItemHelp(de, static_cast<std::int16_t>(english + 100), item, module);
            EXPECT_EQ(has_en, has_de) << english << "/" << item;
            if (has_en && has_de)
            {
                EXPECT_NE(en, de) << english << "/" << item << " is not translated";
            }
        }
    }
}
