/*
 * Texts are made as children of the manager, so each one finds the application through it, and
 * they live in the owning list until an update finds their fade spent.
 */
#include "game/board/app_floating_text_manager.h"

#include "VXF/vxf_application.h"

CAppFloatManager::CAppFloatManager(CVXFObject* parent) : CVXFObject(parent) { setName("floatman"); }

CAppFloatManager::~CAppFloatManager() { m_floaters.clear(); }

void CAppFloatManager::init() {
  m_app = static_cast<CVXFApplication*>(findAncestor(vxfKindApplication));
  m_metrics = m_app ? m_app->m_metrics : nullptr;
  m_graphics = m_app ? m_app->m_graphics : nullptr;
}

void CAppFloatManager::addFloater(Int16 x, Int16 y, const char* text) {
  std::unique_ptr<CAppFloater> floater(new CAppFloater(this));
  floater->setup(x, y, text);
  m_floaters.push_back(std::move(floater));
}

void CAppFloatManager::update() {
  for (auto it = m_floaters.begin(); it != m_floaters.end();) {
    (*it)->update();
    // erase destroys the text and returns the next position, so the loop never steps from a dead
    // iterator.
    if ((*it)->isFinished())
      it = m_floaters.erase(it);
    else
      ++it;
  }
}

void CAppFloatManager::draw() {
  for (auto& floater : m_floaters) floater->draw();
}
