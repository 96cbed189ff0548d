#pragma once

#include "filtergraphs.h"

class PassContext;
struct EditEntry;

// The passes that bring something from outside the current work file into it (a text, a sound,
// pictures) or lay the picture out anew. Each returns whether its result counts; the graphs
// they run are made in filtergraphs.h, which the single encode uses too.
bool SubtitlePass(PassContext& job, EditEntry& entry);
bool AudioPass(PassContext& job, EditEntry& entry);
bool DelogoPass(PassContext& job, EditEntry& entry);
bool WatermarkPass(PassContext& job, EditEntry& entry);
bool TopAndBottomPass(PassContext& job, EditEntry& entry);
bool BackgroundPass(PassContext& job, EditEntry& entry);
bool CropPass(PassContext& job, EditEntry& entry);
bool BlurredBorderPass(PassContext& job, EditEntry& entry);
// The random transition: the picture cut at about its middle and joined again with a random
// cross-fade, the whole sound kept under it.
bool RandomTransitionPass(PassContext& job, EditEntry& entry);
// Burns the entry's subtitle file into the picture as the steps before left it.
bool SubtitleFilePass(PassContext& job, EditEntry& entry);
bool FixedTextPass(PassContext& job, EditEntry& entry);
