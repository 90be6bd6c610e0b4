#pragma once
// Dialog services of the host interface: picture conversion (utility request 'CPIC'), attribute
// pickers as user controls on dialog items (interface request 'SUCC') and the user controls'
// function table `ucFt`.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "GS/types.h"
#include "host/export.h"

// 'CPIC': par1 const host_picture* source, par2 host_picture* target. The target's format must be
// 1 (bitmap) and its data null; the target receives a new handle holding a whole BMP file image,
// which the caller frees. A source of format 0, or without data, answers HOST_ERR_BADPARS; a source
// whose data the host cannot decode HOST_ERR_GENERAL. The source stays the caller's.
struct host_picture
{
    std::int32_t format = 0; // 0 none, 1 bitmap, 2 GIF, 3 TIFF, 4 JPEG, 5 PICT
    GSHandle data = nullptr;
};

// 'SUCC': par1 const host_user_control*: attaches the host's user control of `type` to a user item
// (HOST_ERR_BADPARS for an unknown dialog or item). Types: 1-9 fill pickers, 10 and 11 material
// pickers, 12 and 13, 14 and 15 line-type pickers, 17-20 profile pickers; 0 a plain control.
struct host_user_control
{
    std::int32_t type = 0;
    std::int16_t dialog_id = 0;
    std::int16_t item = 0;
};
static_assert(sizeof(host_user_control) == 8);

// The record a user control hands its callback (the reply of a custom list).
struct host_user_control_request
{
    std::int16_t dialog_id = 0;
    std::int16_t item = 0;
    std::uint8_t reserved1[2] = {};
    std::uint8_t request = 0; // 1 or 3: the reply's size is asked; 2 or 4: the reply itself
    std::uint8_t reserved2[25] = {};
    void* user_value = nullptr;  // the control's user value
    std::int32_t reply_size = 0; // written for 1 and 3; the buffer's capacity for 2 and 4
    std::int32_t reserved3 = 0;
    char* reply = nullptr;
};
static_assert(offsetof(host_user_control_request, request) == 6);
static_assert(offsetof(host_user_control_request, user_value) == 32);
static_assert(offsetof(host_user_control_request, reply_size) == 40);
static_assert(offsetof(host_user_control_request, reply) == 48);

using uc_callback_fn = void (*)(host_user_control_request* record);
// The user controls' function table: entry 0 sets a control's callback, 10 its user value, 11 reads it.
struct uc_function_table
{
    void (*uc_set_callback)(std::int16_t dialog_id, std::int16_t item, uc_callback_fn callback);
    void* reserved[9];
    void (*uc_set_user_data)(std::int16_t dialog_id, std::int16_t item, void* value);
    void* (*uc_get_user_data)(std::int16_t dialog_id, std::int16_t item);
};
extern "C" VQHOST_API const uc_function_table ucFt;

namespace vqhost
{
struct dg_user_control_state
{
    bool attached = false;
    std::int32_t type = 0;
    void* user_value = nullptr;
    uc_callback_fn callback = nullptr;
};
VQHOST_API dg_user_control_state dg_get_user_control(std::int16_t dialog_id, std::int16_t item);
// What the picker does when it opens: asks the callback for the reply size, then for the reply
// into a buffer of that size (or of `capacity` when it is not negative). Answers the reply bytes.
VQHOST_API std::vector<char> dg_user_control_ask(std::int16_t dialog_id, std::int16_t item,
                                                 std::int32_t capacity = -1);
// How many picture conversions were asked for.
VQHOST_API std::int32_t picture_conversions();
} // namespace vqhost

namespace vqhost::services
{
GSErrCode convert_picture(void* source, void* target);
GSErrCode set_user_control(void* record);
} // namespace vqhost::services
