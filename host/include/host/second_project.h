#pragma once
// Running something in another project file, as the host runs an add-on's command there: the file
// is opened silently as a second project in memory, the work runs with that project current, and
// the first project comes back whole afterwards (also when the work raises).
#include <functional>

#include "GS/types.h"
#include "GS/unistring.h"
#include "host/export.h"

namespace vqhost
{
// HOST_ERR_BADPARS when the location names no readable project file of the stand-in's (then
// nothing runs); otherwise what `work` answers.
VQHOST_API GSErrCode run_in_project_file(const GS::UniString& location,
                                         const std::function<GSErrCode()>& work);
} // namespace vqhost
