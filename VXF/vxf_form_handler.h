// The stack of open forms. Only the top form gets keys, pens, text and
// posted commands; every form is updated once a frame from the top down and
// drawn once a drawn frame from the bottom up after a visibility pass from
// the top down. Closing a form only marks it: the handler removes and
// deletes marked forms in its next update, so a form may close itself from
// its own hooks. The stack can be written into the settings tree, one child
// "form-%d" per named form, and made again from there by class name.
#pragma once

#include "KOR/vx_types.h"
#include "VXF/vxf_object.h"

class CVXFForm;
class VXDataNode;

struct VXFFormNode {
  CVXFForm* form;
  VXFFormNode* up;    // toward the top; null at the top
  VXFFormNode* down;  // toward the bottom; null at the bottom
};

struct VXFStateStream;

class CVXFFormHandler : public CVXFObject {
 public:
  CVXFFormHandler();
  explicit CVXFFormHandler(CVXFObject* parent);
  // Closes every form and removes them from the top down.
  ~CVXFFormHandler() override;

  // Takes ownership of form, loads it and pushes it: 0, vxErrNoMemory
  // without a form, or the load's status (the form is then deleted and the
  // stack is as it was).
  VXStatus openForm(UInt16 formId, CVXFForm* form, UInt32 userData);
  void update();
  void draw();
  Int16 handleKey(UInt16 key, UInt16 second, UInt8 navFlag);
  Int16 handlePen(UInt32 type, Int16 x, Int16 y, UInt32 finger);
  Int16 handleTextInput(const char* text);
  Int16 signalTopForm();
  // The top form's onCommand with {0, chosen, commandId}; always 1.
  Int16 postCommand(UInt16 commandId);
  void setAllActive(UInt8 flag);
  UInt16 getTopFormId() const;
  CVXFForm* topForm() const { return m_top ? m_top->form : nullptr; }
  CVXFForm* findForm(UInt16 id) const;
  CVXFForm* getBottomForm() const { return m_bottom ? m_bottom->form : nullptr; }
  CVXFForm* getFormAbove(UInt16 id) const;
  CVXFForm* getFormBelow(UInt16 id) const;
  // Forms from the bottom up (0 the bottom); null past the top.
  CVXFForm* formAt(UInt32 index) const;
  UInt32 formCount() const;
  void closeAllForms();
  void closeFormsAbove(UInt16 id, UInt8 inclusive);
  void closeAllWithId(UInt16 id);
  void closeFirstWithId(UInt16 id);
  VXStatus broadcastBeforeSave();
  VXStatus broadcastAfterSave();
  bool allPersistent() const;
  // Writes the named forms above the form formId (and it too when
  // inclusive) as children "form-%d" of node; 0.
  VXStatus saveState(VXDataNode* node, UInt16 formId, UInt8 inclusive);
  // Makes the forms of the children "form-%d" of node again, on top of the
  // stack: 0 when all came back, -1 when any was dropped.
  VXStatus restoreState(VXDataNode* node);

  // The same stack in a resource database of type "USER" (one "Vfrm"
  // resource per named form, from the bottom up, each with a check value and
  // the form's binary state): 0, -9 without memory for the database, the
  // database's status when it cannot be made, -10 when a form's record
  // cannot be written (the database is then removed).
  VXStatus saveToDatabase(UInt32 creator, const char* name);
  // Makes the saved forms again on top of the stack, reading each with
  // CVXFForm::readState: 0 when all came back (the database is removed with
  // removeAfter). On the first record that fails: when a form keepFormId is
  // on the stack every other form is removed and the result is 4, else every
  // form closes and the result is -4.
  VXStatus loadFromDatabase(UInt32 creator, const char* name, UInt8 removeAfter, UInt16 keepFormId);
  // The same, reading each form with CVXFForm::readStateFallback and without
  // the British English exception of the language rule.
  VXStatus loadFromDatabaseFallback(UInt32 creator, const char* name, UInt8 removeAfter, UInt16 keepFormId);

  UInt16 m_startupLanguage = 0;

 private:
  void removeNode(VXFFormNode* node);
  VXStatus loadDatabase(UInt32 creator, const char* name, UInt8 removeAfter, UInt16 keepFormId, bool fallback);
  // One saved record into a new form on the stack; false when it is refused.
  bool loadRecord(VXFStateStream* stream, const UInt8* data, UInt32 size, bool fallback);
  VXFFormNode* findNode(UInt16 id) const;
  void markClosing(CVXFForm* form);
  void broadcast(UInt32 type);
  // True when removals are to change no activation: quitting or restarting.
  bool isQuiet() const;

  VXFFormNode* m_top = nullptr;
  VXFFormNode* m_bottom = nullptr;
};
