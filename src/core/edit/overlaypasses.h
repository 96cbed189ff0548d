#pragma once

#include "filtergraphs.h"

class EditJob;
struct EditEntry;

// The passes that bring something from outside the current work file into it (a text, a sound,
// pictures) or lay the picture out anew. Each returns whether its result counts; the graphs
// they run are made in filtergraphs.h, which the single encode uses too.
bool SubtitlePass(EditJob& job, EditEntry& entry);
bool AudioPass(EditJob& job, EditEntry& entry);
bool DelogoPass(EditJob& job, EditEntry& entry);
bool WatermarkPass(EditJob& job, EditEntry& entry);
bool TopAndBottomPass(EditJob& job, EditEntry& entry);
bool BackgroundPass(EditJob& job, EditEntry& entry);
bool CropPass(EditJob& job, EditEntry& entry);
bool BlurredBorderPass(EditJob& job, EditEntry& entry);
// The random transition: the picture cut at about its middle and joined again with a random
// cross-fade, the whole sound kept under it.
bool RandomTransitionPass(EditJob& job, EditEntry& entry);
// Burns the entry's subtitle file into the picture as the steps before left it.
bool SubtitleFilePass(EditJob& job, EditEntry& entry);
bool FixedTextPass(EditJob& job, EditEntry& entry);
