/*
 * Shows a stretched image by scaling the prop over a deck that keeps the texture's own size. The
 * size, the object's own scale and the texture's size meet in applyScale, which setSize and setScl
 * both call after storing their part. A texture must be there before a size is accepted, and
 * applyTexture repeats setSize when the texture changes.
 */
#include "norva/display/NinePatch.h"

#include "platform/Curve.h"
#include "platform/Texture.h"

namespace norva {

std::shared_ptr<NinePatch> NinePatch::create(const std::string& texturePath)
{
    return make<NinePatch>(Table::record({{"texture", texturePath}}));
}

const PropertyTable& NinePatch::properties()
{
    static const PropertyTable table = [] {
        PropertyTable t(&DisplayObject::properties());
        TextureDrawable::addProperties(t);
        Resizable::addProperties(t);
        t.on<NinePatch>("setStretchColumns", [](NinePatch& n, const SetterArgs& a) {
             n.setStretchColumns(a.number(0, 0.495), a.number(1, 0.01), a.number(2, 0.495));
         }).on<NinePatch>("setStretchRows", [](NinePatch& n, const SetterArgs& a) {
            n.setStretchRows(a.number(0, 0.495), a.number(1, 0.01), a.number(2, 0.495));
        });
        return t;
    }();
    return table;
}

void NinePatch::init(const Params& params)
{
    // The parameters wait until the end: their setters need m_deck, and the resets below would
    // overwrite a size or scale they had set.
    DisplayObject::init(nullptr);
    m_deck = plat::StretchPatchDeck::create();
    m_deck->setUVRect(0, 0, 1, 1);
    setStretchColumns(0.495, 0.01, 0.495);
    setStretchRows(0.495, 0.01, 0.495);
    prop()->setDeck(m_deck);
    m_width = m_height = 0;
    m_scl = {1, 1, 1};
    copyParams(params);
}

void NinePatch::applyTexture(const std::shared_ptr<plat::Texture>& texture)
{
    // With a width of 300 kept, going from a texture 100 wide to one 200 wide changes the
    // horizontal scale from 3 to 1.5.
    m_deck->setTexture(texture);
    // The stretching is relative to the texture's size: a new texture keeps the size shown.
    if (m_width != 0 || m_height != 0)
        setSize(m_width, m_height);
}

void NinePatch::setSize(std::optional<double> width, std::optional<double> height)
{
    const auto& t = getTexture();
    if (!t || t->width() <= 0 || t->height() <= 0)
        return;
    // A missing side keeps its present value.
    const double w = width.value_or(m_width), h = height.value_or(m_height);
    // Read before the scale changes, because the deck is centred on the origin and grows to both
    // sides; setPos below puts the corner back.
    auto [left, top] = getPos();
    m_width = w;
    m_height = h;
    applyScale();
    const double tw = t->width(), th = t->height();
    m_deck->setRect(-tw / 2, -th / 2, tw / 2, th / 2);
    setPos(left, top);
}

void NinePatch::applyScale()
{
    const auto& t = getTexture();
    if (!t || t->width() <= 0 || t->height() <= 0) {
        propNode().setScl(m_scl[0], m_scl[1], m_scl[2]);
        return;
    }
    // A 100 × 50 texture shown at 300 × 100 with an own scale of 1 gives 3 and 2.
    propNode().setScl(m_scl[0] * m_width / t->width(), m_scl[1] * m_height / t->height(), m_scl[2]);
}

std::optional<plat::Bounds> NinePatch::getBounds() const
{
    // Centred like the deck and given in the requested size, without the factors in m_scl.
    return plat::Bounds{-m_width / 2, -m_height / 2, 0, m_width / 2, m_height / 2, 0};
}

void NinePatch::setStretchColumns(double left, double middle, double right)
{
    m_deck->setColumns({plat::StretchPatchDeck::Span{left, false}, plat::StretchPatchDeck::Span{middle, true},
                        plat::StretchPatchDeck::Span{right, false}});
}

void NinePatch::setStretchRows(double top, double middle, double bottom)
{
    m_deck->setRows({plat::StretchPatchDeck::Span{top, false}, plat::StretchPatchDeck::Span{middle, true},
                     plat::StretchPatchDeck::Span{bottom, false}});
}

void NinePatch::setScl(double x, double y, double z)
{
    // Kept even without a texture, so that a later setSize can still multiply it in.
    m_scl = {x, y, z};
    applyScale();
}

std::shared_ptr<plat::Action> NinePatch::seekScl(double sx, double sy, double sz, double seconds,
                                                 std::optional<plat::Ease> given)
{
    const plat::Ease ease = given.value_or(plat::DEFAULT_EASE);
    auto anim = plat::Animator::create();
    anim->setMode(plat::Timer::Mode::Normal);
    // Starts from the prop's scale, stretching included: at 3, a factor of 2 runs to 6. m_scl is
    // not changed, so getScl reports the same value as before, and the next applyScale sets the
    // prop's scale from m_scl and the size again.
    const auto from = propNode().getScl();
    const double to[3] = {from[0] * sx, from[1] * sy, from[2] * sz};
    const plat::Attr attrs[3] = {plat::Attr::SclX, plat::Attr::SclY, plat::Attr::SclZ};
    for (int i = 0; i < 3; ++i) {
        auto curve = plat::AnimCurve::create();
        curve->reserveKeys(2);
        curve->setKey(1, 0, from[i], ease);
        curve->setKey(2, seconds, to[i], ease);
        anim->addAttrLink(curve, propPtr(), attrs[i]);
    }
    anim->start();
    return anim;
}

} // namespace norva
