// Edition flags of the installation that the asset contracts test.
//
// The flags are read-only settings of the installation, read through the
// current UI context ("VerCfgIsXZSY=1" in its settings); without a context
// every flag is clear.
#pragma once

namespace assets_jobs {

// The configuration for administrative and public institutions.
bool VerCfgIsXZSY();

}  // namespace assets_jobs
