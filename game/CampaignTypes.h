#pragma once

namespace Project {

// Registers the campaign's own component types (upgrade station, hire zones, helpers).
void RegisterCampaignTypes();

} // namespace Project
