#pragma once

namespace Project {

// Registers the campaign's own component types (upgrade station, hire zones, helpers, zone gates).
void RegisterCampaignTypes();

} // namespace Project
