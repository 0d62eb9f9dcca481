// Fills the key loop's entry-screen hooks with the operations of this module.
#ifndef VLM_CATALOG_ENTRY_HOOKS_H_
#define VLM_CATALOG_ENTRY_HOOKS_H_

#include "catalog/entry_context.h"

namespace vlm {

// The form, the entry shown, the editing keys, clicks in the form, the keys of modes 0 and 1,
// saving, navigation, copies and delete / undelete.
void installEntryActions(EntryContext ctx);

}  // namespace vlm

#endif  // VLM_CATALOG_ENTRY_HOOKS_H_
