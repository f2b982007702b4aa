/*
 * Ties a source to its dictionary; finding tables is left to derived classes.
 */
#include "VXF/vxf_dict_source.h"

#include "VXF/vxf_dict.h"

CVXFDictSource::CVXFDictSource(CVXFDict* dict) : CVXFObject(dict), m_dict(dict) {}

CVXFDictSource::~CVXFDictSource() = default;
