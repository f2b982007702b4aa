// Placeholder for a library folder that has no sources yet.
namespace { [[maybe_unused]] int vxEmptyTranslationUnit = 0; }
